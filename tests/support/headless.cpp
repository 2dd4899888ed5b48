#include "tests/support/headless.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "tests/support/command.h"

namespace fg::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
        mPath = base / ("flickgoal-test-" + std::to_string(rd()));
    } while (std::filesystem::exists(mPath));
    std::filesystem::create_directories(mPath);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    auto file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
}

HeadlessGame::HeadlessGame(GameSetup setup, Settings settings) {
    std::string build = "{\"scenes\": [";
    for (std::size_t i = 0; i < setup.scenes.size(); ++i) {
        build += (i ? ", \"" : "\"") + setup.scenes[i].first + "\"";
        mDir.Write(setup.scenes[i].first, setup.scenes[i].second);
    }
    mDir.Write("build.json", build + "]}");
    for (auto& [name, text] : setup.files) mDir.Write(name, text);
    SessionOptions options;
    options.scenesDir = mDir.path();
    options.types = setup.types;
    options.settings = std::move(settings);
    options.navCache = setup.navCache;
    mSession = std::make_unique<Session>(options);
    std::string bad;
    if (!setup.trace.empty()) {
        EXPECT_TRUE(mSession->tracer().EnableList(setup.trace, bad)) << bad;
        mSession->tracer().SetSink([this](std::string_view line) { mTraces.emplace_back(line); });
    }
    mSession->Launch(setup.launchScene);
}

HeadlessGame::HeadlessGame(const std::string& sceneJson, const TypeRegistry* types)
    : HeadlessGame(GameSetup{{{"test.json", sceneJson}}, {}, types, 0, ""}) {}

GameObject& HeadlessGame::Get(const std::string& name) {
    for (GameObject* o : world().objects())
        if (o->name() == name) return *o;
    ADD_FAILURE() << "no object named " << name;
    throw std::runtime_error("no object named " + name);
}

bool HeadlessGame::Exists(const std::string& name) {
    for (GameObject* o : world().objects())
        if (o->name() == name) return true;
    return false;
}

std::vector<std::string> HeadlessGame::LogTexts() const {
    std::vector<std::string> out;
    for (const LogLine& l : mSession->log().lines()) out.push_back(l.text);
    return out;
}

namespace {
InputFrame Finger(Vector2 p, TouchPhase phase, bool held) {
    InputFrame f;
    f.pointer = p;
    if (phase == TouchPhase::Began) f.pointerEvents.push_back({0, true, p});
    if (phase == TouchPhase::Ended) f.pointerEvents.push_back({0, false, p});
    f.touches.push_back({0, phase, p});
    (void)held;
    return f;
}
}  // namespace

InputFrame FingerDown(Vector2 p) {
    return Finger(p, TouchPhase::Began, true);
}
InputFrame FingerMove(Vector2 p) {
    return Finger(p, TouchPhase::Moved, true);
}
InputFrame FingerUp(Vector2 p) {
    return Finger(p, TouchPhase::Ended, false);
}
InputFrame FingerHeld(Vector2 p) {
    return Finger(p, TouchPhase::Stationary, true);
}

InputFrame MouseDown(Vector2 p) {
    InputFrame f;
    f.pointer = p;
    f.pointerEvents.push_back({0, true, p});
    return f;
}
InputFrame MouseUp(Vector2 p) {
    InputFrame f;
    f.pointer = p;
    f.pointerEvents.push_back({0, false, p});
    return f;
}
InputFrame KeyPress(Key key) {
    InputFrame f;
    f.keysPressed.push_back(key);
    return f;
}

std::vector<std::pair<std::string, GameSetup>> ShippedLevels() {
    namespace fs = std::filesystem;
    fs::path scenes = fs::path(FG_SOURCE_DIR) / "scenes";
    GameSetup shared;
    for (auto& entry : fs::directory_iterator(scenes / "prefabs"))
        shared.files["prefabs/" + entry.path().filename().string()] = ReadFile(entry.path());
    auto build = nlohmann::json::parse(ReadFile((scenes / "build.json").string()));
    std::vector<std::pair<std::string, GameSetup>> levels;
    for (std::size_t index = 1; index < build["scenes"].size(); ++index) {
        std::string file = build["scenes"][index];
        GameSetup setup = shared;
        setup.scenes = {{file, ReadFile((scenes / file).string())}};
        levels.emplace_back(file, std::move(setup));
    }
    return levels;
}

}  // namespace fg::test
