// Every label and text of the shipped scenes, and every dialog the game asks the phone for, in
// the game's own font as the window draws it: nothing runs past its button, its rectangle or its
// card, and nothing is made too small to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/host/settings.h"
#include "engine/ui/ui_style.h"
#include "engine/window/device_screen.h"
#include "engine/window/ui_painter.h"
#include "tests/support/command.h"

namespace fg {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Letters smaller than this (about 10 sp on a phone) are too small to read.
constexpr float kSmallestReadable = 30;

// What the game writes into a text while it runs, by the text's file and object, at its longest.
const std::pair<const char*, const char*> kRunTimeTexts[] = {
    {"match_screen.json: Title", "LEVEL 8"},
    {"match_screen.json: Score", "SCORE 20"},
    {"match_screen.json: MatchScreen", "LEVEL 8    SCORE 20"},
};

struct ShippedText {
    std::string where;  // "file: object"
    const Json* widget;
};

void Collect(const Json& object, const std::string& file, std::vector<ShippedText>& out) {
    if (!object.is_object()) return;
    std::string name = object.value("name", std::string());
    // By reference into the scene: value() would give copies, gone after the loop.
    if (object.contains("components"))
        for (const Json& c : object.at("components"))
            if (c.value("type", "") == "Button" || c.value("type", "") == "Text" ||
                c.value("type", "") == "Caption")
                out.push_back({file + ": " + name, &c});
    if (object.contains("children"))
        for (const Json& child : object.at("children")) Collect(child, file, out);
}

std::vector<Json> ShippedScenes() {
    std::vector<Json> scenes;
    for (const auto& entry :
         fs::recursive_directory_iterator(std::string(FG_SOURCE_DIR) + "/scenes"))
        if (entry.path().extension() == ".json") {
            Json j = Json::parse(test::ReadFile(entry.path().string()));
            j["file"] = entry.path().filename().string();
            scenes.push_back(std::move(j));
        }
    return scenes;
}

Rect RectOf(const Json& widget) {
    const Json& r = widget.at("rect");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

void ExpectFits(const FittedText& fitted, float width, float height, const std::string& where,
                const TextMeasure& measure) {
    EXPECT_TRUE(fitted.fits) << where;
    EXPECT_LE(WidestLine(fitted.lines, fitted.size, measure), width) << where;
    EXPECT_LE(float(fitted.lines.size()) * fitted.size * kLineSpacing, height) << where;
    EXPECT_GE(fitted.size, kSmallestReadable) << where;
}

TEST(ShippedText, EveryLabelFitsItsButtonAndEveryTextItsRectangle) {
    TextMeasure measure = GameFontMeasure();
    std::vector<Json> scenes = ShippedScenes();
    std::vector<ShippedText> texts;
    for (const Json& scene : scenes) {
        std::string file = scene["file"];
        if (!scene.is_object()) continue;
        if (scene.contains("objects"))
            for (const Json& o : scene["objects"]) Collect(o, file, texts);
        else
            Collect(scene, file, texts);  // a prefab: one object, or the build's list: none
    }
    ASSERT_FALSE(texts.empty()) << "no shipped scene has a button or a text";
    for (const ShippedText& t : texts) {
        const Json& w = *t.widget;
        if (w.value("type", "") == "Button") {
            Button b;
            b.rect = RectOf(w);
            b.label = w.value("label", "");
            FittedText fitted = FitButtonLabel(b, measure);
            float padX = ui_style::kLabelPadX, padY = b.rect.height * ui_style::kLabelPadYPart;
            if (!b.label.empty())
                ExpectFits(fitted, b.rect.width - 2 * padX, b.rect.height - 2 * padY,
                           t.where + " '" + b.label + "'", measure);
            continue;
        }
        Text text;
        text.rect = RectOf(w);
        text.fontSize = w.value("fontSize", text.fontSize);
        text.text = w.value("text", "");
        for (const auto& [object, written] : kRunTimeTexts)
            if (t.where == object) text.text = written;
        if (text.text.empty()) continue;
        ExpectFits(FitTextWidget(text, measure), text.rect.width, text.rect.height,
                   t.where + " '" + text.text + "'", measure);
    }
}

TEST(ShippedText, EveryDialogOfTheGameKeepsItsTextsInsideItsCard) {
    TextMeasure measure = GameFontMeasure();
    Settings settings;
    const ShownDialog dialogs[] = {
        {"Claim Gift",
         "Install the app " + settings.game.giftGameName + " and get reward 1000 Gems", "Yes",
         "No"},
        {"\"" + settings.productName + "\" Would Like to Send You Notifications",
         "Notifications may include alerts, sounds and icon badges.", "Allow", "Don't Allow"},
    };
    for (const ShownDialog& dialog : dialogs) {
        DeviceScreen shown;
        shown.dialog = dialog;
        std::vector<DeviceItem> items = LayoutDevice(shown, 1080, 1920, measure);
        ASSERT_GE(items.size(), 2u);
        const Rect& card = items[1].rect;  // after the scrim
        for (const DeviceItem& item : items) {
            if (item.text.empty()) continue;
            float width = measure(item.text, item.fontSize);
            float left = item.leftAligned ? item.rect.x : item.rect.Center().x - width / 2;
            EXPECT_GE(left, card.x) << item.text;
            EXPECT_LE(left + width, card.x + card.width) << item.text;
            EXPECT_LE(width, item.rect.width) << item.text;
            EXPECT_GE(item.rect.y, card.y) << item.text;
            EXPECT_LE(item.rect.y + item.rect.height, card.y + card.height) << item.text;
        }
    }
}

}  // namespace
}  // namespace fg
