// --record through the real window input: synthetic SDL events pushed into SDL's queue while the
// program runs in a window on SDL's dummy video driver, then the recording replayed headless by
// the program itself, which must show the same scenes, cards and ending on the same frames.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TempAssets.h"
#include "app/App.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"

namespace lw::app {
namespace {

using nlohmann::json;

constexpr int kMaxFrames = 20000;
// Seconds between two of the player's actions, so every screen has settled.
constexpr double kGap = 0.6;
// After the ending shows, the session goes on this long.
constexpr double kAfterEnding = 1.0;

// A player at the window: taps the opening, each star the game asks for, pauses with the Back
// key after the first card and resumes, and stops a second after the ending. Everything goes
// through SDL's event queue, as a real mouse and keyboard would.
class WindowPlayer {
public:
    /// Pushes this frame's events; false once the session is over.
    bool beforeFrame() {
        const double now = Time::unscaledTime();
        if (_upPending) {
            push(SDL_MOUSEBUTTONUP, _at);
            _upPending = false;
            return true;
        }
        GameScene* host = GameScene::current();
        if (!host || now - _last < kGap) return true;
        if (host->isEndingTappable()) {
            if (_endingAt < 0) _endingAt = now;
            return now - _endingAt < kAfterEnding;
        }
        if (host->isOpeningTappable()) return tap(kDesignCentre);
        if (host->_backKeyType == GameScene::BackKeyType::PAUSE) return back();
        if (host->_backKeyType != GameScene::BackKeyType::GAME) return true;
        if (host->_successCnt == 1 && !_paused) {
            _paused = true;
            return back();
        }
        Util* util = Util::findInstance();
        GameObject* g = util ? util->inGameObj.get() : nullptr;
        MiniGame* game = g && g->activeInHierarchy() ? g->getComponent<MiniGame>() : nullptr;
        Vec2 design;
        if (game && game->autoplayTouch(design)) return tap(design);
        return true;
    }
    int taps() const { return _taps; }

private:
    static void push(Uint32 type, Vec2 screen) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    bool tap(Vec2 design) {
        // The dummy window's pixels are the drawable's: screen points are window points.
        _at = Camera::currentView().worldToScreen(designToWorld(design));
        push(SDL_MOUSEMOTION, _at);
        push(SDL_MOUSEBUTTONDOWN, _at);
        _upPending = true;
        _last = Time::unscaledTime();
        ++_taps;
        return true;
    }
    bool back() {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        _last = Time::unscaledTime();
        return true;
    }

    Vec2 _at;
    bool _upPending = false;
    bool _paused = false;
    double _last = -1;
    double _endingAt = -1;
    int _taps = 0;
};

std::vector<json> readEvents(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(json::parse(line));
    }
    return out;
}

// The scene, card and ending events, with their frames and times.
std::vector<json> sceneCardEnding(const std::vector<json>& events) {
    std::vector<json> out;
    for (const json& e : events) {
        if (e["kind"] == "scene" || e["kind"] == "card" || e["kind"] == "ending") out.push_back(e);
    }
    return out;
}

size_t countKind(const std::vector<json>& events, const char* kind) {
    size_t n = 0;
    for (const json& e : events)
        n += e["kind"] == kind ? 1 : 0;
    return n;
}

TEST(RecordReplay, ASessionPlayedInTheWindowReplaysHeadlessToTheSameScenesCardsAndEnding) {
    // No window on screen and no sound, whoever runs the test.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lw::testing::TempDir dir;
    dir.write("played/prefs.json", R"({"is_korean": 0, "sound_enabled": 1})");
    const auto recording = dir.path() / "played.rec";
    const auto playedEvents = dir.path() / "played.jsonl";

    Options o;
    o.game = "Default";
    o.seed = 4;
    o.dataDir = (dir.path() / "played").string();
    o.recordFile = recording.string();
    o.eventsFile = playedEvents.string();
    o.infoServer = "http://127.0.0.1:1";
    {
        App app(o, "littlewheels");
        ASSERT_FALSE(app.start());
        WindowPlayer player;
        std::optional<int> code;
        int frames = 0;
        while (!code && frames < kMaxFrames && player.beforeFrame()) {
            code = app.step();
            ++frames;
        }
        ASSERT_FALSE(code) << "the session ended by itself with " << *code;
        ASSERT_LT(frames, kMaxFrames) << "the player never saw the ending";
        EXPECT_GE(player.taps(), 5) << "the opening and four stars";
    }
    const std::vector<json> played = readEvents(playedEvents);
    ASSERT_EQ(countKind(played, "card"), 4u);
    ASSERT_EQ(countKind(played, "ending"), 1u);

    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\ninput down "), std::string::npos) << text.str().substr(0, 2000);
    EXPECT_NE(text.str().find("\ninput back"), std::string::npos);
    EXPECT_NE(text.str().find("game=Default"), std::string::npos);

    // The replay starts from the stored settings of the recording, not from its own folder's:
    // here they would choose Korean.
    lw::testing::TempDir replayDir;
    replayDir.write("data/prefs.json", R"({"is_korean": 1})");
    lw::testing::ProgramRun r = lw::testing::runProgram(
        replayDir, "--script " + recording.string() + " --info-server http://127.0.0.1:1");
    std::ifstream out(replayDir.path() / "out.txt");
    std::stringstream said;
    said << out.rdbuf();
    ASSERT_EQ(r.exitCode, 0) << said.str();
    EXPECT_EQ(sceneCardEnding(r.events), sceneCardEnding(played));
    bool english = false;
    for (const json& e : r.events) {
        if (e["kind"] == "sound" &&
            e["clip"].get<std::string>().find("Game/Default_En/") != std::string::npos)
            english = true;
    }
    EXPECT_TRUE(english) << "the recorded settings chose English";
}

TEST(RecordReplay, ARecordingReplaysOnlyIntoADataFolderOfItsOwn) {
    lw::testing::TempDir dir;
    const auto rec = dir.write("r.rec", "replay-prefs \"{}\"\nframes 0.1\n");
    const std::string cmd = std::string(LW_BINARY_DIR) + "/littlewheels --headless --script " +
                            rec.string() + " > " + (dir.path() / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream out(dir.path() / "out.txt");
    std::stringstream said;
    said << out.rdbuf();
    EXPECT_NE(said.str().find("--data-dir"), std::string::npos) << said.str();
}

}  // namespace
}  // namespace lw::app
