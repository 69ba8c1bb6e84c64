#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/bridge/HostActions.h"

namespace stage {
class Action;
class Array;
class Image;
class Node;
class RenderTexture;
class Scene;
class String;
class Texture2D;
}  // namespace stage

class ZKUtilsTimer;

// A receiver's answer callback: (tag, text). The text lives only for the call.
typedef void (stage::Ref::*SEL_ZKCallback)(int tag, const char* value);
#define zk_callback_selector(member) static_cast<SEL_ZKCallback>(member)

// Receiver of the latest request made with a callback (not owned), main thread only.
extern stage::Ref* last_callback_target;
extern SEL_ZKCallback last_callback_selector;
// The delivery timer, made on first need and kept for the run.
extern ZKUtilsTimer* zk_callback_timer;

// The image of the last capture (retained) or null, and the file of the last
// capture taken from a file or empty.
extern stage::Image* last_screenshot_image;
extern std::string last_screenshot_fromfilename;

// Where a position sent to the host is measured from (design2RuntimeX/Y).
enum ZKAlignment { ZKAlignmentPlain = 0, ZKAlignmentNoOrigin = 1, ZKAlignmentTwiceOrigin = 2 };

// The in-house utility class: the channel to the host application (an action
// code plus one text), the catalogue of host services, and small string, file,
// geometry and time helpers. Static members only; requests are made on the
// main thread.
class ZKUtils {
public:
    // --- the channel -------------------------------------------------------------
    static void callaction_void(int code, const char* arg);
    // `target` and `callback` become the receiver of later answers (a null
    // target clears it).
    static void callaction_void_callback(int code, int tag, const char* arg, stage::Ref* target,
                                         SEL_ZKCallback callback);
    // The host's answer, or "" when there is none.
    static std::string callaction_retstr(int code, const char* arg);
    // The same, for an action of the table (game/bridge/HostActions.h).
    static void callaction_void(HostAction action, const char* arg) {
        callaction_void(hostCode(action), arg);
    }
    static void callaction_void_callback(HostAction action, int tag, const char* arg,
                                         stage::Ref* target, SEL_ZKCallback callback) {
        callaction_void_callback(hostCode(action), tag, arg, target, callback);
    }
    static std::string callaction_retstr(HostAction action, const char* arg) {
        return callaction_retstr(hostCode(action), arg);
    }
    // Whether the bridge handles answers with this action itself (quit, audio).
    static bool isHandledAction(int action);
    // Runs a handled action on the main thread; false for any other action.
    static bool handleActionCallback(int action);

    // What the exported entry points do, on whatever thread the host calls
    // from: the answer is kept for the main thread, which acts on it at its
    // next frame. A null value is an empty text.
    static void receiveHostAnswer(int tag, const char* value, int action);
    // The game's answer to a question of the host.
    static std::string answerHostQuestion(int code);
    // Main thread: the timer that hands answers over looks at them from the
    // next frame on (start-up and every request call it).
    static void startDeliveryTimer();
    // Forgets the receiver and every answer not yet delivered (tests).
    static void resetBridge();

    // --- start-up and first run ---------------------------------------------------
    static void start(const char* text, int number);
    static bool isStarted() { return s_started; }
    static bool isFirstRunAfterInstall();
    static bool isUseNewAndroidAdRule();
    static void setVemloNativeAndroidVersion(int version);

    // --- advertising -----------------------------------------------------------------
    static void setAdsDisabled(bool disabled) { s_adsDisabled = disabled; }
    static bool isAdsDisabled() { return s_adsDisabled; }
    static void showAds(const char* unit, char type, int x, int y, int w, int h, int alignment,
                        const stage::Size& size);
    static void hideAds();
    static void removeAds();
    static bool isAdsVisible();
    static bool isAdsReallyVisible();
    // Width and height of an ad of `type`, in design units; (0, 0) when unknown.
    static stage::Size getAdsSize(char type);
    static void prepareAdsFullScreen(const char* id);
    static void showAdsFullScreen();
    // The interstitial at `location` (action 31).
    static void showChartboost(int location);
    // The counting form: every `every`-th call, or at once with `always` or `force`.
    static void showChartboost(int every, bool always, bool force, int location);
    static void showChartboostOnAppStartup(bool skip, bool always, bool force, int every);
    static void showChartboostOnAppResume(bool always, bool force, int every);
    static void showChartboostOnPlayButton(bool ignored, bool always, bool force, int every);
    static void setChartboostParentControlEnabled();
    // The page openBerrytown opens when it is given no address.
    static void setPromotionPage(const std::string& url) { s_promotionPage = url; }

    // --- more games, rating, dialogs ------------------------------------------------
    static void openURL(const char* url);
    static void openBerrytown(const char* url);
    static void sendEMail(const char* t1, const char* t2, const char* t3, const char* t4);
    static void showMessageYesNo(const char* text, int tag, stage::Ref* target,
                                 SEL_ZKCallback callback);
    static void showMessage(const char* text);
    static void facebookUploadPhoto(const char* path, const char* t2, const char* t3);
    static void _facebookUploadPhoto(const char* path, const char* t2, const char* t3);
    static void showMoreGameButton(int x, int y, int w, int h, const char* t1, const char* t2,
                                   int alignment, char type);
    static void hideMoreGameButton();
    static void updateMoreGameData(const char* t1, bool flag, const char* t2);
    static void checkRatingOnStartup(const char* t1, const char* t2, const char* t3, bool flag);
    static void promptForRating(const char* t1, const char* t2, const char* t3, bool flag);
    static void setMoreGameFolder(const char* folder);
    static void showMoreGameDialog(const char* t1, const char* t2);
    static void showAwardDialog(const char* t1, const char* t2);
    static void showForParentDialog(const char* t1, const char* t2);
    static bool isMoreGameEnabled();
    static void setMoreGameDialogClickCallbackEnabled(bool enabled);
    static void setRateClickCallbackEnabled(bool enabled);
    static void showARCamera(int tag, const char* path, bool f1, bool f2, bool f3, bool f4,
                             stage::Ref* target, SEL_ZKCallback callback, bool f5,
                             const char* text);
    static bool backPressed();

    // --- analytics, voice, notifications ------------------------------------------------
    // Name and values, ended by a null pointer.
    static void umengEvent(const char* name, ...);
    static void umengEvent0(const char* name);
    static void umengEvent1(const char* name, const char* value);
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag,
                                   stage::Ref* target, SEL_ZKCallback callback);
    static void talkingStopRecord();
    static void talkingStartPlayLast(float x, int tag, stage::Ref* target, SEL_ZKCallback callback);
    static void talkingStopPlaying(bool flag);
    static void clearAllLocalNotifications();
    static void addLocalNotification(const char* text, float seconds, bool flag, const char* extra);

    // --- device facts and folders ----------------------------------------------------------
    static std::string getDeviceType();
    static bool isIPhone5();
    static bool isSmallScreen();
    static bool isLowPerformanceDevice();
    static bool isIosLowPerformanceDevice();
    static bool isIosRetina() { return true; }
    static int getIOSDisplayScaleTimes() { return 1; }
    static int getDeviceOSVersion() { return 0; }
    static bool isNetworkAvailable();
    static std::string getPlatformStoreName();
    static std::string getVemloChannel();
    static std::string getTemporaryFolderPath();

    // --- design units and device pixels -------------------------------------------------------
    static int design2RuntimeX(float x, int alignment);
    static int design2RuntimeY(float y, int alignment);
    static int design2RuntimeW(float w);
    static int design2RuntimeH(float h);
    static float runtime2DesignW(float w);
    static float runtime2DesignH(float h);

    // --- strings ------------------------------------------------------------------------
    static void split(const std::string& text, const std::string& delimiter,
                      std::vector<std::string>& out);
    static void split(const char* text, const char* delimiter, std::vector<std::string>& out);
    static bool replace(std::string& text, const std::string& from, const std::string& to);
    static std::string replace(const char* text, const char* from, const char* to);
    // Every occurrence, left to right; text put in is not searched again.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    static bool startWith(const std::string& text, const std::string& part);
    static bool startWith(const char* text, const char* part);
    static bool endWith(const std::string& text, const std::string& part);
    static bool endWith(const char* text, const char* part);
    static bool equals(const std::string& text, const char* other);
    static bool equals(const char* text, const char* other);
    static void stringAddInt(std::string& text, int n, int width);
    static std::string stringAddInt(const char* text, int n, int width);

    // --- file names and paths ----------------------------------------------------------------
    static std::string createFileName(const char* prefix, int n, int width, const char* extension);
    static std::string createFileNameSuffix(const char* prefix, int a, int b, int width);
    // `count` names of their own heap buffers, each as long as it needs;
    // deleteFileList frees them.
    static char** createFileList(const char* prefix, int count, int start, int width);
    static void deleteFileList(char** list, int count);
    static std::string removeFileSuffix(const std::string& path, const std::string& suffix);
    static std::string addFileSuffix(const std::string& path, const std::string& suffix,
                                     const std::string& tag);
    static std::string addFileSuffix(const std::string& path, const std::string& suffix, int tag);
    static std::string getFilePath(const std::string& path);
    static std::string getFileName(const std::string& path);
    static int getFileNameNo(const std::string& path);
    static bool fileExists(const std::string& path);
    static void deleteFile(const std::string& path);
    static void copyFile(const std::string& from, const std::string& to);
    static std::string getWritableFolderPath(const char* sub);
    static std::string getCachesFolderPath(const char* sub);
    // Order 1 sorts by bytes, 2 reverses the listing, anything else keeps it.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& out,
                               const std::string& suffix, int order);

    // --- parsing -------------------------------------------------------------------------------
    static void parsePositionCString(const char* text, float& x, float& y);
    static void parsePositionString(const stage::String* text, float& x, float& y);
    static stage::Color3B parseColorString(const stage::String* text);
    static void parseIntString(const char* text, std::vector<int>& out);

    // --- collections ---------------------------------------------------------------------------
    static void vectorToArray(const std::vector<std::string>& list, const char** out);
    static void arrayToVector(const char* const* array, int count, std::vector<std::string>& out);
    static void vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to,
                           bool append);
    static stage::Color4B** cloneColorArray(const stage::Color4B* colors, int count);
    static void deleteColorArray(stage::Color4B** colors, int count);
    static std::vector<stage::Point*> cloneCcpArray(const std::vector<stage::Point*>& points);
    static void clearCcpArray(std::vector<stage::Point*>& points);
    static void releaseCcpArray(std::vector<stage::Point*>* points);

    // --- geometry ------------------------------------------------------------------------------
    static void ccpAdd(stage::Point& a, const stage::Point& b);
    static void zoomRect(stage::Rect& rect, float factor);
    static float radianToDegree(float radian) { return radian * 57.295776f; }
    static float degreeToRadian(float degree) { return degree * 0.017453292f; }
    static float twoPointRadian(const stage::Point& p, const stage::Point& q);
    static float twoPointRadianNormal(const stage::Point& p, const stage::Point& q);
    static float subDegree(float a, float b);
    static stage::Rect calculateAABBInWorld(stage::Node* node);
    static stage::Rect combineAABBInWorld(const stage::Rect& rect, stage::Node* node);
    // Nodes ended by a null pointer.
    static stage::Rect combineAABBInWorld(stage::Node* first, ...);
    static void setNodeAnchorPoint(stage::Node* node, const stage::Point& anchor);
    static bool isVisibleInParent(stage::Node* node);

    // --- time, randomness, scenes ----------------------------------------------------------------
    static int64_t millisecond();
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    static void randomize();
    static int randomInt(int n);
    static void showScene(stage::Scene* scene, float seconds);
    static void showScene(stage::Scene* transition);
    static bool canClick(const std::string& key, int64_t intervalMs);
    static bool canClick(int64_t intervalMs);

    // --- screenshots ---------------------------------------------------------------------------
    // Draws `node` into a picture of `rect` (the visible area when its width is
    // 0), in design units or in device pixels; the result is the last screenshot
    // and its texture.
    static stage::Texture2D* captureScreen(stage::Node* node, const stage::Rect& rect,
                                           bool inPixels);
    static stage::Texture2D* captureScreen(stage::Node* node, bool inPixels);
    // The render texture stays the caller's.
    static stage::Texture2D* captureScreenFromRender(stage::RenderTexture* renderTexture);
    static stage::Texture2D* captureScreenFromFile(const std::string& path);
    static stage::Texture2D* getLastScreenShotTexture();
    static stage::Image* getLastScreenShotImage() { return last_screenshot_image; }
    static void releaseLastScreenShot();
    // False when there is nothing to save or the file could not be written.
    static bool saveLastScreenShot(const std::string& path, bool asJpeg, bool unblendAlpha);
    // Into the host's temporary folder; the path, or "" when nothing was saved.
    static std::string saveLastScreenShot(bool asJpeg, bool unblendAlpha);
    // Into the album folder the host names, then tells the host of the new
    // file. A name with "/" or ".." is refused. False when nothing was saved.
    static bool saveLastScreenShotToSystemAlbum(const char* name, bool asJpeg, bool unblendAlpha);

    // --- Bezier paths --------------------------------------------------------------------------
    // One action list per curve of the file; an autoreleased array of arrays,
    // null when the file cannot be read.
    static stage::Array* readBezierActionPlist(const char* file, float seconds, bool close);

    // --- the older copy of the sound settings ------------------------------------------------
    static void setVolume0ToMute(bool volume0);
    static bool isVolume0ToMute();
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool muted);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool muted);
    static void playBackgroundMusic(const char* path);
    static void stopBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static void pauseMusic();
    static void resumeMusic();
    static void addEffect(const char* path);
    static void addEffect(const char* key, const char* path);
    static void addEffectOnce(const char* path);
    static std::string getEffectKeyByFileName(const std::string& path);
    static int getEffectIndexByKey(const char* key);
    static std::string getEffectFileNameByKey(const char* key);
    static unsigned playEffect(const char* key, bool loop);
    static unsigned playEffectForce(const char* key, bool loop);
    static unsigned playEffectByIndex(int index, bool loop);
    static unsigned playEffectForceByIndex(int index, bool loop);
    static void stopEffect(unsigned id);
    static void pauseEffect(unsigned id);
    static void resumeEffect(unsigned id);
    static void stopAllEffect();
    static void pauseAllEffect();
    static void resumeAllEffect();
    static void releaseEffect(const char* path);
    static void releaseEffectByKey(const char* key);
    static void clearAllEffectExcept(const std::vector<std::string>& keep);
    static void clearEffect();
    // Puts the services' and the sound state back to their values at load (tests).
    static void resetState();

    // All advertising requests are dropped while set. Read by the host's
    // threads too (javaActionRetString), hence atomic.
    static std::atomic<bool> s_adsDisabled;
    static std::string s_deviceType;
    static int s_isIPhone5;
    static int s_isLowPerformanceDevice;
    static bool s_isCaptureScreen;

private:
    static bool s_started;
    static int s_interstitialCounter;
    static int s_isIosLowPerformanceDevice;
    static std::string s_storeName;
    static std::string s_channel;
    static std::string s_promotionPage;
    static std::map<std::string, int64_t> s_clickTimes;
};

// Base64 with the standard alphabet and "=" as pad.
namespace kp {
extern const char* alphabet;
// Writes 4 * ceil(length / 3) characters and a zero byte into `out`.
void _base64Encode(const unsigned char* data, size_t length, char* out);
// Skips characters outside the alphabet, stops at the first "="; writes the
// bytes into `out` (room for length * 3 / 4) and their count into `outLength`.
// True on error (a lone character left over).
bool _base64Decode(const char* text, size_t length, unsigned char* out, size_t* outLength);
}  // namespace kp

extern "C" {
// Allocates the text with malloc (the caller frees); returns its length.
int kpbase64Encode(const unsigned char* data, int length, char** out);
// Allocates the bytes with malloc (the caller frees); returns their count, or
// 0 with *out null on error.
int kpbase64Decode(const char* text, int length, unsigned char** out);
}
