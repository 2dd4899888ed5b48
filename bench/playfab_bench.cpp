// The cloud service's title data.
//
//   BM_TitleData1000Keys  a GetTitleData reply of 1,000 keys (the table's thirteen among them)
//                         read into its map and handed to PlayFabManager in the loading scene,
//                         which applies it to the configuration record, logs its line and
//                         schedules the first-run step, as one frame does when the reply
//                         arrives. Target: under 2 ms, within one frame's budget.
#include <benchmark/benchmark.h>

#include <string>

#include "app/session.h"
#include "config/JsonReader.h"
#include "config/PlayFabManager.h"
#include "sdk/playfab/playfab_reply.h"

namespace {

std::string TitleDataReply(int keys) {
    const char* table[][2] = {{"needMenuAd", "no"},
                              {"showexternalad2", "com.b"},
                              {"downloadgame", "yes"},
                              {"forceOpen", "no"},
                              {"adddelay", "2.5"},
                              {"AddDelay_lf", "3"},
                              {"AddDelay_ls", "4"},
                              {"AddtoAddDelay", "45"},
                              {"externalwelcome", "hi"},
                              {"isinSale", "no"},
                              {"showads", "no"},
                              {"NeedRate", "yes_3"},
                              {"showexternalad", "no_com.studio.next"}};
    std::string text = R"({"code":200,"status":"OK","data":{"Data":{)";
    int n = 0;
    for (auto& [key, value] : table)
        text += std::string(n++ ? "," : "") + '"' + key + "\":\"" + value + '"';
    for (; n < keys; ++n)
        text += ",\"key" + std::to_string(n) + "\":\"value_" + std::to_string(n) + "_x\"";
    return text + "}}}";
}

void BM_TitleData1000Keys(benchmark::State& state) {
    fg::SessionOptions options = fg::ShippedSessionOptions();
    options.logKeep = 100;
    fg::Session session(options);
    session.Launch();
    session.RunSeconds(0.5);
    auto* manager = session.world().FindObjectOfType<fg::PlayFabManager>();
    if (!manager) return state.SkipWithError("no PlayFabManager in the loading scene");
    fg::JsonReader::IsNetAvailable = false;  // StartIntilizeAds schedules, starts no network
    const std::string reply = TitleDataReply(1000);
    for (auto _ : state) {
        auto decoded = fg::DecodeTitleData({reply, 200, {}});
        manager->OnTitleData(std::get<fg::GetTitleDataResult>(decoded));
    }
}
BENCHMARK(BM_TitleData1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
