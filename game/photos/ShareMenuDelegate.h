#pragma once

// What the share menu tells the screen that opened it. Empty by default.
class ShareMenuDelegate {
public:
    virtual ~ShareMenuDelegate() = default;

    // The share menu has closed.
    virtual void callBackForClose() {}
};
