// `flickgoal play` in a real window under Xvfb (Mesa's software OpenGL): scripted frames, the
// screenshot and what it shows; its option errors; and the command without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/image_file.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

const std::string kLevel1Script = std::string(FG_SOURCE_DIR) + "/scenes/demo/level01.txt";

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs `flickgoal ARGS` under its own X server. Tests run in parallel, and two `xvfb-run -a`
// starting together can pick the same display number; the loser's server fails to start, and
// the run is tried again.
CommandResult RunUnderXvfb(const std::string& args) {
    CommandResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        TempDir dir;
        std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
        // Mesa's drivers, loaded and unloaded by the GL context, leave allocations that a
        // sanitizer build would report as leaks of the window process; they are not ours.
        std::string command =
            "LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
            std::string(FG_FLICKGOAL_BIN) + " " + args + " >" + out + " 2>" + err;
        int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        if (r.err.find("Xvfb failed to start") == std::string::npos) break;
    }
    return r;
}

// Pixels of a kind in a window rectangle (top-left origin, as the PNG).
struct Area {
    int x0, y0, x1, y1;
};
template <class Pred>
int Count(const RgbaImage& img, Area a, Pred kind) {
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); ++y)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); ++x) {
            const std::uint8_t* p = img.at(x, y);
            n += kind(int(p[0]), int(p[1]), int(p[2]));
        }
    return n;
}
bool Grass(int r, int g, int b) {
    return g > r + 40 && g > b + 40;
}
bool White(int r, int g, int b) {
    return r > 215 && g > 215 && b > 215;
}
bool BallPatch(int r, int g, int b) {
    return r < 45 && g < 45 && b < 45;
}  // nothing else is this dark
// A button's face: its colour, or the lighter shade of its raised upper half.
bool ButtonBlue(int r, int g, int b) {
    auto near = [&](int r0, int g0, int b0) {
        return std::abs(r - r0) < 12 && std::abs(g - g0) < 12 && std::abs(b - b0) < 12;
    };
    return near(51, 115, 230) || near(80, 135, 234);
}

const Area kWhole{0, 0, 540, 960};
const Area kNextButton{95, 425, 445,
                       500};  // the level-complete panel's NEXT, screen [190, 920, 700, 150]

class PlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // Level 1 with the demo script for `frames` frames of 1/60 s; the last one as a picture.
    RgbaImage Shot(int frames, const std::string& extra = "") {
        return ShotOf(kLevel1Script, frames, extra);
    }
    // Another level with its own demo script.
    RgbaImage LevelShot(int level, int frames, const std::string& extra = "") {
        std::string script =
            std::string(FG_SOURCE_DIR) + "/scenes/demo/level0" + std::to_string(level) + ".txt";
        return ShotOf(script, frames, extra, level);
    }
    RgbaImage ShotOf(const std::string& script, int frames, const std::string& extra = "",
                     int level = 1) {
        std::string png = (mDir.path() / ("shot" + std::to_string(++mShots) + ".png")).string();
        mLast = RunUnderXvfb("play --scene " + std::to_string(level) + " --script " + script +
                             " --frames " + std::to_string(frames) + " --screenshot " + png + " " +
                             extra);
        EXPECT_EQ(mLast.exitCode, 0) << mLast.err;
        auto img = ReadImage(png);
        EXPECT_TRUE(img.has_value()) << "no picture at " << png << "\n" << mLast.err;
        return img.value_or(RgbaImage{});
    }
    TempDir mDir;
    CommandResult mLast;
    int mShots = 0;
};

TEST_F(PlayWindow, ShowsThePitchAndTheBallInPlay) {
    RgbaImage img = Shot(80);  // Play was pressed at 1.0 s: the menu is gone, the ball waits
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_GT(Count(img, kWhole, Grass), 540 * 960 / 4) << "the pitch fills the lower half";
    EXPECT_GT(Count(img, {0, 480, 540, 960}, Grass), Count(img, {0, 0, 540, 480}, Grass))
        << "the pitch is below the sky";
    EXPECT_GT(Count(img, kWhole, BallPatch), 30) << "the ball's dark patches";
    EXPECT_GT(Count(img, kWhole, White), 300) << "the ball, the lines and the goal";
    EXPECT_EQ(Count(img, kWhole, ButtonBlue), 0) << "no button is shown in play";
}

bool Confetti(int r, int g, int b) {
    bool red = r > 170 && g < 90 && b<110, yellow = r> 190 && g > 160 && b < 90;
    return red || yellow;
}

bool ShadedGrass(int r, int g, int b) {
    return g > r + 40 && g > b + 40 && g < 115;
}

// Before the kick the kicker stands left of the ball with the sun behind him: his shadow lies on
// the grass towards the lower left, where sunlit grass is much lighter.
TEST_F(PlayWindow, TheKickerCastsHisShadowOnThePitch) {
    RgbaImage img = Shot(80);
    EXPECT_GT(Count(img, {0, 650, 150, 800}, ShadedGrass), 1500) << "his shadow";
    EXPECT_LT(Count(img, {300, 650, 540, 960}, ShadedGrass), 200) << "sunlit grass";
}

// Following the ball towards the goal, the view looks past the goal line: the turf runs off a
// few metres behind it and ends at the boards, the apron and the stand's front wall (the crowd
// above them may wear green).
TEST_F(PlayWindow, ThePitchEndsBehindTheGoal) {
    RgbaImage img = Shot(125);
    EXPECT_GT(Count(img, {0, 440, 540, 520}, Grass), 540 * 80 / 2) << "the goal area";
    EXPECT_EQ(Count(img, {0, 370, 540, 420}, Grass), 0) << "beyond the run-off";
}

TEST_F(PlayWindow, AfterAGoalShowsTheLevelCompletePanel) {
    RgbaImage img = Shot(240, "--stats");  // the goal falls at about 3.2 s
    EXPECT_NE(mLast.out.find("info levelcomplete"), std::string::npos) << mLast.out;
    int nextArea = (kNextButton.x1 - kNextButton.x0) * (kNextButton.y1 - kNextButton.y0);
    EXPECT_GT(Count(img, kNextButton, ButtonBlue), nextArea / 2) << "the NEXT button";
    EXPECT_GT(Count(img, kNextButton, White), 200) << "its label";
    // The goal's confetti falls over the goal above the panel, in red and yellow among others.
    EXPECT_GT(Count(img, {0, 0, 540, 250}, Confetti), 300) << "the celebration";
    EXPECT_EQ(Count(img, {0, 750, 540, 960}, Confetti), 0) << "none on the grass yet";
    // --stats reports every frame.
    EXPECT_NE(mLast.out.find("stats: 240 frames, "), std::string::npos) << mLast.out;
    EXPECT_NE(mLast.out.find("99th percentile"), std::string::npos);
    EXPECT_NE(mLast.out.find("first frame on screen"), std::string::npos);
}

bool StarGrey(int r, int g, int b) {
    return std::abs(r - 128) < 25 && std::abs(g - r) < 10 && std::abs(b - r) < 10;
}

// The rate prompt over level 1, opened by a script: its stars tint white up to the one touched
// and grey after it, and submit is drawn usable only once a star is chosen.
TEST_F(PlayWindow, TheRatePromptTintsTheStarsUpToTheOneTouchedAndEnablesSubmit) {
    struct Case {
        const char* taps;
        const char* tints;  // W white, g grey, the first star first
        bool submitUsable;
    };
    const Area kSubmit{130, 515, 410, 575};  // inside SUBMIT, screen [240, 760, 600, 140]
    int submitArea = (kSubmit.x1 - kSubmit.x0) * (kSubmit.y1 - kSubmit.y0);
    for (const Case& c : {Case{"", "ggggg", false}, Case{"0.7 click Star3\n", "WWWgg", true},
                          Case{"0.7 click Star5\n1.0 click Star2\n", "WWggg", true}}) {
        SCOPED_TRACE(c.tints);
        std::string script = mDir.Write("rate" + std::to_string(mShots) + ".txt",
                                        std::string("0.5 call RateManager.OpenRate\n") + c.taps)
                                 .string();
        RgbaImage img = ShotOf(script, 80);
        for (int star = 0; star < 5; ++star) {
            // The centre of star n, screen [125 + 170 n, 950, 150, 150], half size in the window.
            Area centre{90 + 85 * star, 440, 110 + 85 * star, 460};
            bool white = c.tints[star] == 'W';
            EXPECT_GT(Count(img, centre, white ? White : StarGrey), 300)
                << "star " << star + 1 << " should be " << (white ? "white" : "grey");
        }
        int blue = Count(img, kSubmit, ButtonBlue);
        if (c.submitUsable)
            EXPECT_GT(blue, submitArea / 2) << "submit in its full colour";
        else
            EXPECT_EQ(blue, 0) << "submit dimmed";
    }
}

// F2 opens the ad test page over a level: its button rows in place of the pitch.
TEST_F(PlayWindow, F2OpensTheAdTestPage) {
    RgbaImage img = ShotOf(mDir.Write("f2.txt", "0.5 key F2\n").string(), 60);
    const Area kStart{20, 105, 165, 140};  // AdMob's START, screen [22, 1626, 330, 100]
    EXPECT_GT(Count(img, kStart, ButtonBlue), (165 - 20) * (140 - 105) / 2) << "its START";
    EXPECT_LT(Count(img, kWhole, Grass), 540 * 960 / 100) << "no pitch behind the page";
}

bool KeeperYellow(int r, int g, int b) {
    return r > 90 && g > 70 && b < 60 && r > b + 60;
}

// The most pixels of a kind touching each other (4-neighbours) in a window rectangle: one body
// in the way is one large patch, where the goal's confetti is many small ones.
template <class Pred>
int LargestPatch(const RgbaImage& img, Area a, Pred kind) {
    int w = a.x1 - a.x0, h = a.y1 - a.y0, largest = 0;
    std::vector<char> seen(std::size_t(w * h), 0);
    auto is = [&](int x, int y) {
        const std::uint8_t* p = img.at(a.x0 + x, a.y0 + y);
        return kind(int(p[0]), int(p[1]), int(p[2]));
    };
    for (int start = 0; start < w * h; ++start) {
        if (seen[std::size_t(start)] || !is(start % w, start / w)) continue;
        std::vector<int> stack{start};
        seen[std::size_t(start)] = 1;
        int size = 0;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++size;
            int x = i % w, y = i / w;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy, n = ny * w + nx;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[std::size_t(n)]) continue;
                seen[std::size_t(n)] = 1;
                if (is(nx, ny)) stack.push_back(n);
            }
        }
        largest = std::max(largest, size);
    }
    return largest;
}

// After these goals the keeper's collapsing body falls just in front of the follow camera: its
// parts are not drawn there, so the sky above the panel stays clear (but for the confetti).
TEST_F(PlayWindow, ACollapsingKeeperDoesNotBlotOutTheCamera) {
    for (int level : {4, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        RgbaImage img = LevelShot(level, 200);
        ASSERT_EQ(img.height, 960);
        EXPECT_NE(mLast.out.find("info levelcomplete"), std::string::npos) << mLast.out;
        EXPECT_LT(LargestPatch(img, {0, 0, 540, 250}, KeeperYellow), 540 * 250 / 50);
    }
}

// The first launch schedules the reminders; moving the clock 3 h on makes the first fall due,
// and its banner covers the top of the window: 8 dp (12 px) in, 84 dp (126 px) high.
TEST_F(PlayWindow, ADueReminderShowsItsBannerAtTheTop) {
    std::string script = mDir.Write("clock.txt", "0.05 clock +3h\n").string();
    RgbaImage img = ShotOf(script, 30, "", 0);
    EXPECT_GT(Count(img, {16, 16, 524, 134}, White), 508 * 118 * 3 / 4) << "the card";
    EXPECT_EQ(Count(img, {0, 150, 540, 200}, White), 0) << "nothing just below it";
}

// The loading scene with the push debug panel (F3) shown or not: at 540 x 960 the screen's
// pixels are halved, so the SendTags button is at 30, 40 and the status line's box from 5, 195.
TEST_F(PlayWindow, ThePushPanelShowsTheTestMenuAndTheStatusLine) {
    std::string script =
        mDir.Write("push.txt",
                   "0.2 dialog yes\n0.3 dialog yes\n0.4 call OneSignalManager.manualNotification\n")
            .string();
    auto shot = [&](const std::string& extra) {
        std::string png = (mDir.path() / ("push" + extra + ".png")).string();
        mLast = RunUnderXvfb("play --script " + script + " --frames 40 --screenshot " + png + " " +
                             extra);
        EXPECT_EQ(mLast.exitCode, 0) << mLast.err;
        return ReadImage(png).value_or(RgbaImage{});
    };
    const Area label{35, 45, 175, 65}, status{10, 198, 530, 240};
    RgbaImage panel = shot("--push-panel"), none = shot("");
    EXPECT_GT(Count(panel, label, White), 20) << "SendTags";
    EXPECT_GT(Count(panel, status, White), 50) << "the status line";
    EXPECT_EQ(Count(none, label, White), 0);
    EXPECT_EQ(Count(none, status, White), 0);
}

// A cap keeps even a scripted run (which otherwise runs flat out) to its frame rate.
TEST_F(PlayWindow, TheFrameCapPacesFrames) {
    Shot(20, "--fps-cap 20 --stats");
    double fps = 0;
    std::size_t at = mLast.out.find("stats: 20 frames, ");
    ASSERT_NE(at, std::string::npos) << mLast.out;
    std::sscanf(mLast.out.c_str() + at, "stats: 20 frames, %lf fps", &fps);
    EXPECT_GT(fps, 0);
    EXPECT_LT(fps, 21);
}

TEST_F(PlayWindow, TheSameScriptDrawsTheSamePicture) {
    RgbaImage a = Shot(125);  // in flight: kicked at 1.75 s, spinning, with its shadow below
    RgbaImage b = Shot(125);
    EXPECT_EQ(a.pixels, b.pixels);
}

// The warning is the first line on the console, for the window and for the headless host.
TEST_F(PlayWindow, ACorruptPreferencesFileIsMovedAsideAndSaidOnTheConsole) {
    struct Case {
        const char* command;
        CommandResult (*run)(const std::string&);
    };
    for (const Case& c :
         {Case{"play --frames 1", RunUnderXvfb}, Case{"sim --seconds 0", RunFlickgoal}}) {
        SCOPED_TRACE(c.command);
        std::string host(c.command, std::string_view(c.command).find(' '));
        std::filesystem::path prefs = mDir.Write(host + "/prefs.sqlite", "gamenum=2\n");
        CommandResult r = c.run(std::string(c.command) + " --prefs " + prefs.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
                  "0.000 warning preferences file " + prefs.string() +
                      " is corrupt (file is not a database); moved it to " + prefs.string() +
                      ".corrupt-1 and started afresh\n");
        EXPECT_EQ(ReadFile(prefs.string() + ".corrupt-1"), "gamenum=2\n");
    }
}

TEST_F(PlayWindow, TheWindowTakesItsSizeAndLetterboxesTheScreen) {
    std::string png = (mDir.path() / "wide.png").string();
    CommandResult r = RunUnderXvfb("play --scene 1 --frames 2 --size 800x600 --screenshot " + png);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto img = ReadImage(png);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 800);
    EXPECT_EQ(img->height, 600);
    // The 1080 x 1920 screen at 600 px high is 337.5 px wide, centred: black bars either side.
    auto black = [](int r_, int g, int b) { return r_ == 0 && g == 0 && b == 0; };
    EXPECT_EQ(Count(*img, {0, 0, 230, 600}, black), 230 * 600);
    EXPECT_EQ(Count(*img, {570, 0, 800, 600}, black), 230 * 600);
    EXPECT_EQ(Count(*img, {240, 0, 560, 600}, black), 0);
}

// A game of the ad networks' test ads: the loading scene's ZuData keeps buttons that start
// AdMob, request its banner, show its interstitial and ask for a rewarded video; every load fills
// at once.
class DeviceWindow : public PlayWindow {
protected:
    void SetUp() override {
        PlayWindow::SetUp();
        mDir.Write("ads/build.json", R"({"scenes": ["loading.json", "level.json"]})");
        mDir.Write("ads/loading.json", R"({"objects": [
          {"name": "ZuData", "components": [{"type": "ZuData", "AppId": "test-app",
            "AdmobId": "test-interstitial-unit", "RewardBasedVideo_Id": "test-rewarded-unit",
            "Admob_bannerId": "test-banner-unit"}],
           "children": [
            {"name": "Toast", "components": [{"type": "MyToast"}]},
            {"name": "Results", "components": [{"type": "Resultmanager"}]},
            {"name": "Start", "components": [{"type": "Button", "rect": [340, 1500, 400, 120],
              "onClick": "ZuData.AdsIntlize"}]},
            {"name": "Banner", "components": [{"type": "Button", "rect": [340, 1340, 400, 120],
              "onClick": "ZuData.RequestBanner"}]},
            {"name": "Interstitial", "components": [{"type": "Button",
              "rect": [340, 1180, 400, 120], "onClick": "ZuData.ShowAdmob_ad"}]},
            {"name": "Reward", "components": [{"type": "RewardAdCall"}, {"type": "Button",
              "rect": [340, 1020, 400, 120], "onClick": "RewardAdCall.CallAd_reward_admob"}]}]}
        ]})");
        mDir.Write("ads/level.json",
                   R"({"objects": [{"name": "Camera", "position": [0, 2, -6],
                       "components": [{"type": "Camera"}]}]})");
        mDir.Write("ads/settings.json", R"({"ads": {"AdMob": {"interstitial": {"latency": 0},
                   "rewarded": {"latency": 0}, "banner": {"latency": 0}}}})");
    }
    // The last of `frames` frames of the script's lines.
    RgbaImage AdShot(const std::string& script, int frames) {
        std::string dir = (mDir.path() / "ads").string();
        std::filesystem::path file = mDir.Write("ads/script" + std::to_string(frames), script);
        std::string png = dir + "/shot" + std::to_string(frames) + ".png";
        mLast = RunUnderXvfb("play --scenes " + dir + " --settings " + dir +
                             "/settings.json --script " + file.string() + " --frames " +
                             std::to_string(frames) + " --screenshot " + png);
        EXPECT_EQ(mLast.exitCode, 0) << mLast.err;
        auto img = ReadImage(png);
        EXPECT_TRUE(img.has_value()) << "no picture at " << png << "\n" << mLast.err;
        return img.value_or(RgbaImage{});
    }
};

const std::string kBannerThenInterstitial =
    "0.3 click Start\n0.5 click Banner\n1.0 click Interstitial\n";
const std::string kRewardedVideo = "0.3 click Start\n1.0 click Reward\n";

bool BannerFace(int r, int g, int b) {
    return r > 245 && g > 245 && b > 245;
}
bool AdFace(int r, int g, int b) {
    return std::abs(r - 26) < 6 && std::abs(g - 28) < 6 && std::abs(b - 41) < 6;
}
bool ToastFace(int r, int g, int b) {  // over the ad's face
    return std::abs(r - 49) < 6 && std::abs(g - 49) < 6 && std::abs(b - 50) < 6;
}

// At 540 x 960 the screen's 3 px per dp are 1.5 window pixels: the 320 x 100 dp banner is
// 480 x 150 at the bottom centre, the close button 72 px square 18 px from the top right, the
// toast 57 px high, 96 px above the bottom.
TEST_F(DeviceWindow, TheBannerIsATestAdStripAtTheBottomCentre) {
    RgbaImage img = AdShot(kBannerThenInterstitial, 50);
    EXPECT_GT(Count(img, {32, 812, 508, 958}, BannerFace), 476 * 146 * 3 / 4) << "the strip";
    EXPECT_GT(Count(img, {40, 820, 120, 850}, Grass), 0) << "its green Test Ad tag";
    EXPECT_EQ(Count(img, {0, 812, 28, 960}, BannerFace), 0) << "nothing beside it";
    EXPECT_EQ(Count(img, {0, 0, 540, 800}, BannerFace), 0) << "nothing above it";
}

TEST_F(DeviceWindow, AnInterstitialCoversTheGameWithItsCloseButton) {
    RgbaImage img = AdShot(kBannerThenInterstitial, 75);
    EXPECT_GT(Count(img, kWhole, AdFace), 540 * 960 * 3 / 4) << "full screen, over the banner";
    EXPECT_GT(Count(img, {456, 24, 516, 84}, White), 60 * 60 / 2) << "the round close button";
    EXPECT_GT(Count(img, {100, 360, 440, 400}, White), 200) << "the network's name";
    EXPECT_EQ(Count(img, {0, 800, 540, 960}, BannerFace), 0);
}

TEST_F(DeviceWindow, AWatchedRewardedVideoShowsItsTwoToastsOneAfterTheOther) {
    // Opened at 1.0 s, watched 5 s later; each toast shows for 2 s.
    struct Case {
        int frames;
        const char* text;
    } cases[] = {{420, "Reward Ad Done Coins_reward"}, {540, "Coins_reward"}};
    int widths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].text);
        RgbaImage img = AdShot(kRewardedVideo, cases[i].frames);
        EXPECT_NE(mLast.out.find("HandleRewardBasedVideoRewarded event received"),
                  std::string::npos);
        int row = 864 - 57 / 2;  // the toast's middle
        widths[i] = Count(img, {0, row - 20, 540, row + 20}, ToastFace) / 40;
        EXPECT_GT(Count(img, {0, row - 20, 540, row + 20}, White), 100) << "its text";
        EXPECT_EQ(Count(img, {0, 600, 540, 780}, ToastFace), 0) << "at the bottom";
    }
    EXPECT_GT(widths[1], 100);
    EXPECT_GT(widths[0], widths[1] + 60) << "the first toast's longer text";
}

// With a banner up the toast sits 16 dp above it, where the banner's label stays readable: its
// middle 202 px above the window's bottom instead of 124.
TEST_F(DeviceWindow, AToastOverABannerRisesAboveIt) {
    RgbaImage img = AdShot("0.3 click Start\n0.5 click Banner\n1.0 click Reward\n", 420);
    int row = 960 - 202;
    EXPECT_GT(Count(img, {0, row - 20, 540, row + 20}, ToastFace), 100 * 40) << "above it";
    EXPECT_EQ(Count(img, {0, 812, 540, 960}, ToastFace), 0) << "not over the banner's place";
}

// Environments without a display to show a window on: none named, and a stale one (as after an
// ssh session ends), where SDL alone would fall back to its invisible off-screen driver.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
// SDL's video start leaves libdbus allocations that a sanitizer build would report as leaks.
constexpr const char* kStaleDisplay =
    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 LSAN_OPTIONS=detect_leaks=0";

// Runs `flickgoal ARGS` in the environment `env` (a command prefix).
CommandResult RunWithout(const std::string& env, const std::string& args) {
    TempDir dir;
    std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    std::string command =
        env + " " + std::string(FG_FLICKGOAL_BIN) + " " + args + " >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}
CommandResult RunWithoutDisplay(const std::string& args) {
    return RunWithout(kNoDisplay, args);
}

TEST(Play, BadOptionsGiveOneMessageAndExitCodeTwo) {
    struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"play --size 12", "--size"},
        {"play --size 540x20000", "--size"},
        {"play --frames 0", "--frames"},
        {"play --screenshot x.png", "--screenshot needs --frames"},
        {"play --frames 1 --scene 99", "no scene with build index 99"},
        {"play --fps-cap -5", "--fps-cap"},
    };
    for (auto& c : cases) {
        CommandResult r = RunWithoutDisplay(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(Play, WithoutADisplayTheCommandSaysSoAndAutoplaysEveryLevel) {
    CommandResult plain = RunWithoutDisplay("");
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("flickgoal: no display", 0), 0u) << plain.out;
    EXPECT_EQ(plain.out.find("display", 30), std::string::npos) << "said once";
    EXPECT_NE(plain.out.find("\nlevel 1 level01: won after "), std::string::npos) << plain.out;

    CommandResult demo = RunWithoutDisplay("demo");
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("result: level01: level complete"), std::string::npos) << demo.out;

    CommandResult play = RunWithoutDisplay("play --frames 1");
    EXPECT_EQ(play.exitCode, 2);
    EXPECT_EQ(play.err,
              "flickgoal play: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
              "flickgoal demo runs headless\n");
}

TEST(Play, AStaleDisplayCountsAsNone) {
    CommandResult play = RunWithout(kStaleDisplay, "play --frames 30");
    EXPECT_EQ(play.exitCode, 2) << play.out << play.err;
    EXPECT_EQ(play.err,
              "flickgoal play: no display (DISPLAY=:987 cannot be opened); flickgoal demo runs "
              "headless\n");

    // Autoplay's first line comes after level 1; the pipe then closes and ends the run.
    CommandResult plain = RunWithout(kStaleDisplay, "2>/dev/null | head -n 2");
    EXPECT_EQ(plain.out.rfind(
                  "flickgoal: no display (DISPLAY=:987 cannot be opened), so autoplay plays", 0),
              0u)
        << plain.out;
    EXPECT_NE(plain.out.find("\nlevel 1 level01: won after "), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace fg::test
