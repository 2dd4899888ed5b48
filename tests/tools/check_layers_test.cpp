// tools/check_layers.py, the layer rule that CTest's Layers.Tree holds the tree to: each include
// that breaks it is one line naming the file, the line and the header, and the exit code is 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

CommandResult CheckLayers(const TempDir& tree) {
    return RunShell("python3 " + std::string(FG_SOURCE_DIR) + "/tools/check_layers.py " +
                    tree.path().string());
}

struct Violation {
    const char* file;
    const char* text;
    const char* reported;  // the start of its line in the output
};

TEST(CheckLayers, EachIncludeAcrossALayerIsOneLineAndFailsTheCheck) {
    const std::vector<Violation> cases = {
        {"match/Player.cpp", "#include \"engine/core/engine.h\"\n",
         "match/Player.cpp:1: match/ may not include engine/core/engine.h"},
        {"ads/Pacing.cpp", "// the sdk's own\n#include \"sdk/admob/admob_stand_in.h\"\n",
         "ads/Pacing.cpp:2: ads/ may not include sdk/admob/admob_stand_in.h"},
        {"config/Reader.cpp", "  #  include <nlohmann/json.hpp>\n",
         "config/Reader.cpp:1: config/ may not include nlohmann/json.hpp"},
        {"promo/Toast.h", "#include <SDL.h>\n", "promo/Toast.h:1: promo/ may not include SDL.h"},
        {"messaging/Mail.cpp", "#include \"app/session.h\"\n",
         "messaging/Mail.cpp:1: messaging/ may not include app/session.h"},
        {"messaging/MailHandler.cpp", "#include \"promo/RateManager.h\"\n",
         "messaging/MailHandler.cpp:1: messaging/ may not include promo/RateManager.h"},
        // The push manager hands install offers to messaging/InstallGift.h, the downloader the
        // launch to config/MenuPromotion.h: neither reaches up into promo/.
        {"messaging/OneSignalManager.cpp", "#include \"promo/AppChecker.h\"\n",
         "messaging/OneSignalManager.cpp:1: messaging/ may not include promo/AppChecker.h"},
        {"config/JsonReader.cpp", "#include \"promo/GamePromotion.h\"\n",
         "config/JsonReader.cpp:1: config/ may not include promo/GamePromotion.h"},
        {"platform/scene.h", "#include \"engine/core/object_store.h\"\n",
         "platform/scene.h:1: platform/ may not include engine/core/object_store.h"},
        {"engine/core/frame.cpp", "#include \"match/Player.h\"\n",
         "engine/core/frame.cpp:1: engine/ may not include match/Player.h"},
        {"engine/core/engine.cpp", "#include \"engine/render/draw_list.h\"\n",
         "engine/core/engine.cpp:1: engine/ may not include engine/render/draw_list.h"},
        {"sdk/admob/stand_in.cpp", "#include \"config/ZuData.h\"\n",
         "sdk/admob/stand_in.cpp:1: sdk/ may not include config/ZuData.h"},
    };
    for (const Violation& v : cases) {
        SCOPED_TRACE(v.file);
        TempDir tree;
        tree.Write("match/Fine.cpp", "#include \"platform/scene.h\"\n");
        tree.Write(v.file, v.text);
        CommandResult result = CheckLayers(tree);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out.rfind(v.reported, 0), 0u) << result.out;
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line: " << result.out;
    }
}

TEST(CheckLayers, IncludesWithinTheRulePassAndAnEmptyTreeIsAnError) {
    TempDir tree;
    tree.Write("match/InGameUi.cpp",
               "#include <string>\n#include \"platform/scene.h\"\n#include \"config/ZuData.h\"\n"
               "// #include \"engine/core/engine.h\" (a comment, not an include)\n");
    tree.Write("promo/GamePromotion.cpp", "#include \"config/ZuRecord.h\"\n");
    tree.Write("engine/render/frame_passes.cpp",
               "#include <SDL.h>\n#include \"engine/window/window.h\"\n");
    tree.Write("engine/audio/sdl_speaker.cpp", "#include \"engine/window/window.h\"\n");
    tree.Write("sdk/admob/stand_in.cpp", "#include \"engine/core/hand_over.h\"\n");
    CommandResult result = CheckLayers(tree);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out, "");

    TempDir empty;
    EXPECT_EQ(CheckLayers(empty).exitCode, 2);
}

}  // namespace
}  // namespace fg::test
