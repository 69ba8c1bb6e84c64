#pragma once

namespace salon_host {

// A phone's browser brings up its keyboard only for a focused input of the
// page, so the page keeps one, hidden but focusable, for the game's text
// boxes: it has the focus while the game has a text box focused, takes the
// box's input mode (digits bring up a number pad), and what is typed into it
// reaches the box. The box's text is written back to the input each frame,
// so the box's own rules (digits only, a length) show in the input too.

// Each frame, after the page's events: the text typed since reaches the
// focused box, and the input follows the box's focus and text.
void followTyping();
// From inside a touch's or a click's own handler: a box the game has
// focused gets the input's focus now, as some browsers bring up their
// keyboard only then.
void focusTypingInGesture();
// Whether the page's input has the focus: typed keys then reach the game
// through it, not as key events.
bool typingInPage();

}  // namespace salon_host
