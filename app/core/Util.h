#pragma once
// The one app-state object of the process: game subject and name, language, sound, the camera,
// the loaded host and game objects, shared templates, server records, pause and button flags.
// It lives on a scene object "Util" that is created on first use and survives scene loads.
#include <memory>
#include <string>
#include <vector>

#include "app/info/ServerInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace lw {
class Camera;
class Sprite;
class Template;
class Texture;
}  // namespace lw

namespace lw::app {

/// Raised when the loading routine has created both template objects.
using FinishMakeGame = Event<>;

class Util : public Component {
    LW_COMPONENT(Util, Component)
public:
    FinishMakeGame _finishMakeGame;
    std::string gameName;
    int is_korean = 0;
    Handle<Camera> camera;
    Handle<GameObject> gameSceneObj;
    Handle<GameObject> inGameObj;
    Handle<Component> mainScene;
    Handle<GameObject> _gameTempParentObj;
    std::shared_ptr<const Template> blindTemplate;
    std::shared_ptr<const Template> loadingTemplate;
    std::shared_ptr<const Template> alertTemplate;
    std::shared_ptr<Sprite> layerSprite;
    int gameSubject = 0;
    bool isButtonPressed = false;
    Vec2 _designSize = kDesignSize;
    bool isSoundEnabled = true;
    int _version_code = -1;
    Status_Info status_info;
    Youtube_Info youtube_info;
    More_Info more_info;
    Popup_Info popup_info;
    int popup_period = 0;
    int review_period = 0;
    bool isPause = false;

    /// The singleton, created (with its object "Util", kept across scenes) on first use.
    static Util* getInstance();
    /// The singleton if it exists, without creating it.
    static Util* findInstance();
    void init();

    static Vec2 getDesignSize() { return kDesignSize; }
    /// Starts decoding the pictures `o` shows now or once its inactive parts are shown, but not
    /// those of an inactive branch named "Prefabs": objects a game clones from, of which a play
    /// uses some (one background of five, say); the clones want theirs when made or drawn.
    static void preparePicturesAhead(GameObject& o);
    /// x = (design height * screen width / screen height) / design width, y = z = 1.
    static Vec3 getScreenScale();
    static Vec3 getScreenScale(int screenWidth, int screenHeight);
    /// The pointer's screen position in `parent`'s local coordinates, y clamped to >= 0.
    Vec2 getTouchPos(GameObject* parent);

    void setSoundEnabled(bool isEnabled);
    void pauseAll();
    void resumeAll(bool isEnd);

    /// "Sound/Bgm/" + the music for gameName, or "" when the name is not in the table.
    std::string getNameBGM(bool isOpening) const;
    static std::string getNameBGM(const std::string& gameName, bool isOpening);
    std::string getCategoryName(int subject) const;
    std::string getResourcePath() const;
    std::string getAssetName() const { return "Game" + gameName; }
    /// The game name of a subject ("" for an unlisted one).
    static std::string gameNameOf(int subject);
    /// The subject of a game name; -1 for an unknown name.
    static int subjectOf(const std::string& gameName);
    /// The template game, under the category folder "Default" ("Default_En" in English); no
    /// edition selects it, it is opened with --game Default.
    static constexpr int kDefaultSubject = 99;

    void setFinishMakeGameEvent(std::function<void()> call);
    void makeGameObj();
    /// Starts reading the game's two templates on the loader's workers (the menu does while the
    /// child looks at it), so that makeGameObj() finds them read.
    void prefetchGame() const;
    Routine makeGameObjRoutine();

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 1; i <= n - 1; ++i) {
            int j = Random::range(i - 1, n);
            std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(j)]);
        }
    }
    /// The file name of a ".png" link, or "" (the rule: PictureFiles::imageName).
    static std::string get_img_name(const std::string& url);

    /// Opens the app store's page of this app (the update notice).
    void update_app();
    /// Opens the app store's page of this app (the review request).
    void move_review();
    /// Store page of the app `package` through the native bridge (MoreApp).
    void move_app(const std::string& package);
    /// Store page of the app `package` through the native bridge (ShowAppPage).
    void move_store(const std::string& package);
    /// The video channel `key` (an http or https address) through the native bridge.
    void move_youtube_channel(const std::string& key);
    /// The video `key` (an http or https address) through the native bridge.
    void move_youtube_video(const std::string& key);
    /// The web page `url` (http or https only) in the native web view.
    void move_web(const std::string& url);
    /// Logs "privacy call" and opens the privacy-policy page in the native web view.
    void privacy_call();
    /// The installed version code, asked of the native bridge once and kept.
    int get_version_code();
    /// Hands `downloadResult` (may be empty) the texture of `url` from the web texture cache,
    /// or null at once for an empty link.
    void DownloadTexture(const std::string& url,
                         std::function<void(std::shared_ptr<Texture>)> downloadResult);
    /// Like DownloadTexture, but hands over the cache's sprite of the texture.
    void DownloadSprite(const std::string& url,
                        std::function<void(std::shared_ptr<Sprite>)> downloadResult);

    void sendAnalytics(const std::string&, const std::string&, const std::string&) {}
    void SetCurrentLanguage(bool) {}

private:
    /// Loads the template at `path` asynchronously and instantiates it under "Temp" into `out`.
    Routine loadUnderTemp(std::string path, Handle<GameObject>* out);
    static Handle<Util> s_instance;
};

}  // namespace lw::app
