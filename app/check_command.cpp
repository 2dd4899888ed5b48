#include "app/check_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/session.h"
#include "config/RecordTable.h"
#include "config/ZuRecord.h"
#include "engine/core/hand_over.h"
#include "engine/core/outside_text.h"
#include "engine/net/clients.h"
#include "sdk/playfab/playfab_reply.h"

namespace fg {

namespace {
using Json = nlohmann::ordered_json;

enum class Verdict { Applied, Ignored, Fault, NotRead };
constexpr const char* kVerdicts[] = {"applied", "ignored", "fault", "not read"};

struct Row {
    std::string key, value;
    Verdict verdict = Verdict::Applied;
    std::string why;  // which field, or why not
};

// Collects the warnings the title data's rules give, as the launch would log them.
class Warnings final : public Log {
public:
    void Write(LogLevel, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Why a key the rules do not read is ignored: a known key in another case, or unknown.
std::string IgnoredWhy(const std::string& key, std::string_view RecordField::*column) {
    for (const RecordField& f : RecordFields()) {
        std::string_view known = f.*column;
        if (!known.empty() && Lower(known) == Lower(key))
            return "wrong case: the game reads \"" + std::string(known) + "\"";
    }
    return "unknown key";
}

// The source's text, fetched by the launch's own web client (its caps, schemes and TLS rules).
std::string Fetch(const std::string& source, const Settings& settings) {
    std::string url = source;
    std::error_code ec;
    if (source.find("://") == std::string::npos && std::filesystem::exists(source, ec))
        url = "file://" + std::filesystem::absolute(source).string();
    HandOverQueue handOver;
    Outputs outputs;
    WebClient client(settings.http, {handOver, outputs, [] { return 0.0; }, NetDelivery::Repeatable,
                                     ShippedDocumentsDir()});
    std::shared_ptr<const WebRequest> get = client.Get(url, ReplyKind::Document);
    while (!get->IsDone() && handOver.pending() > 0) handOver.Drain(1e9);
    if (!get->IsDone() || get->failed())
        throw std::runtime_error(get->IsDone() ? get->error() : "no reply from " + url);
    return get->text();
}

std::vector<Row> CheckDocument(const std::string& text, DocumentKind kind, std::string& fault) {
    std::vector<Row> rows;
    DocumentApplied applied = ApplyDocument(
        text, kind, kMaxDocumentBytes, [&](const GameDataRow& r, const RecordField* f) {
            Row row{r.key, r.value, Verdict::Applied, ""};
            if (f) {
                row.why = std::string(f->name);
            } else {
                row.verdict = Verdict::Ignored;
                row.why =
                    IgnoredWhy(r.key, kind == DocumentKind::PerGame ? &RecordField::perGameKey
                                                                    : &RecordField::commonKey);
            }
            rows.push_back(std::move(row));
        });
    if (applied.fault && applied.rowsTaken > 0 && applied.fault->starts_with(", row")) {
        rows.back().verdict = Verdict::Fault;
        rows.back().why = "not " +
                          std::string(NumberWanted(*DocumentField(kind, rows.back().key))) +
                          ": the game keeps the field and applies none of the rows after it";
    } else if (applied.fault) {
        fault = applied.fault->substr(2) + ": the game applies the rows before it and goes on";
    }
    for (std::size_t i = applied.rowsTaken; i < applied.doc.rows.size(); ++i)
        rows.push_back({applied.doc.rows[i].key, applied.doc.rows[i].value, Verdict::NotRead,
                        "after the fault"});
    return rows;
}

std::vector<Row> CheckTitleData(const std::string& text, std::string& fault) {
    Decoded<GetTitleDataResult> decoded = DecodeTitleData(PlayFabReply{text, 200, {}});
    if (const auto* error = std::get_if<PlayFabError>(&decoded)) {
        fault = error->GenerateErrorReport() + ": the game applies nothing of it";
        return {};
    }
    const auto& result = std::get<GetTitleDataResult>(decoded);
    if (!result.data) return {};
    Warnings warnings;
    ApplyTitleData(*result.data, warnings);
    const RecordField& flag = *FindRecordField("needExternalAd");
    std::vector<Row> rows;
    for (const auto& [key, value] : *result.data) {
        Row row{key, value, Verdict::Applied, ""};
        for (const RecordField& f : RecordFields())
            if (f.titleKey == key) row.why += (row.why.empty() ? "" : ", ") + std::string(f.name);
        if (row.why.empty()) {
            row.verdict = Verdict::Ignored;
            row.why = IgnoredWhy(key, &RecordField::titleKey);
        } else if (key == "externalimage" && ZuRecord::MenuAdImage != value) {
            row.verdict = Verdict::Ignored;
            row.why = "read only when \"" + std::string(flag.titleKey) + "\" is \"yes\"";
        }
        for (const std::string& w : warnings.lines)
            if (w.find("title data \"" + key + "\"") != std::string::npos) {
                row.verdict = Verdict::Fault;
                row.why = w;
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Shown(const RecordValue& v) {
    return std::visit(
        [](const auto& x) { return Json(x).dump(-1, ' ', false, Json::error_handler_t::replace); },
        v);
}

// What a player sees with this record, from the rules of the launch, the promotion and pacing.
std::vector<std::string> PlayerSees() {
    using Z = ZuRecord;
    std::vector<std::string> lines;
    if (Z::NeedMenuAd == "yes")
        lines.push_back("menu promotion: shown once the common document is fetched, promoting " +
                        (Z::MenuAdUrl == "null"
                             ? std::string("the common document's title")
                             : Z::MenuAdUrl + " with the picture " + Z::MenuAdImage) +
                        (Z::forceOpen == "yes" ? "; it opens by itself" : ""));
    else
        lines.push_back("menu promotion: none; the launch goes to level 1");
    if (Z::needExternalAd == "yes" && Z::MenuAdImage != "false")
        lines.push_back("promoted picture: fetched from " + Z::MenuAdImage);
    lines.push_back(std::string("banner: ") + (Z::NeedBannerAd == "yes" ? "asked for" : "none"));
    if (Z::isinSale == "yes" && Z::showads == "yes")
        lines.push_back("interstitials: " + Shown(double(Z::AddDelay)) + " s after a level won, " +
                        Shown(double(Z::AddDelay_lf)) +
                        " s after a level lost (none for a delay "
                        "below 0.1 s), at most one per cool-down of " +
                        Shown(double(Z::MAddDelay)) + " s");
    else
        lines.push_back("interstitials: none (isinSale and showads must both be \"yes\")");
    if (Z::isinSale == "no") lines.push_back("first run: the ads count as bought (adsbuyed yes)");
    lines.push_back(Z::NeedRate == "yes"
                        ? "rate prompt: on interstitial decision " + std::to_string(Z::RateAtNum) +
                              ", until the player has rated"
                        : std::string("rate prompt: never (NeedRate is not \"yes\")"));
    return lines;
}

Json ToJson(const CheckOptions& o, const std::vector<Row>& rows, const std::string& fault,
            const std::vector<RecordValue>& defaults, bool whole) {
    Json j{{"source", o.source},
           {"kind", o.titleData ? "title data"
                    : o.common  ? "common"
                                : "per-game"},
           {"whole", whole}};
    if (!fault.empty()) j["fault"] = fault;
    j["rows"] = Json::array();
    for (const Row& r : rows)
        j["rows"].push_back({{"key", r.key},
                             {"value", r.value},
                             {"verdict", kVerdicts[int(r.verdict)]},
                             {"why", r.why}});
    j["record"] = Json::array();
    for (std::size_t i = 0; i < RecordFields().size(); ++i) {
        const RecordField& f = RecordFields()[i];
        Json field{{"field", f.name}};
        std::visit([&](const auto& v) { field["default"] = v; }, defaults[i]);
        std::visit([&](const auto& v) { field["value"] = v; }, RecordFieldValue(f));
        j["record"].push_back(std::move(field));
    }
    j["player"] = PlayerSees();
    return j;
}

void PrintText(const std::vector<Row>& rows, const std::string& fault,
               const std::vector<RecordValue>& defaults, std::ostream& out) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        out << "row " << i + 1 << " " << Shown(r.key) << " = " << Shown(r.value) << ": "
            << kVerdicts[int(r.verdict)] << (r.verdict == Verdict::Applied ? " to " : " (")
            << PrintableLine(r.why) << (r.verdict == Verdict::Applied ? "" : ")") << "\n";
    }
    if (!fault.empty()) out << "fault: " << PrintableLine(fault) << "\n";
    out << "\nfield            default          result\n";
    for (std::size_t i = 0; i < RecordFields().size(); ++i) {
        const RecordField& f = RecordFields()[i];
        RecordValue now = RecordFieldValue(f);
        std::string name(f.name), def = Shown(defaults[i]);
        name.resize(std::max<std::size_t>(name.size(), 16), ' ');
        def.resize(std::max<std::size_t>(def.size(), 16), ' ');
        out << name << " " << def << " " << Shown(now) << (now == defaults[i] ? "" : "  *") << "\n";
    }
    out << "\n";
    for (const std::string& line : PlayerSees()) out << PrintableLine(line) << "\n";
}
}  // namespace

int RunCheck(const CheckOptions& o, std::ostream& out, std::ostream& err) {
    std::string text;
    Settings settings;
    try {
        settings = LoadSettings(o.settings.empty() ? DefaultSettingsFile()
                                                   : std::filesystem::path(o.settings));
        text = Fetch(o.source, settings);
    } catch (const std::exception& e) {
        err << "flickgoal check: " << o.source << ": " << e.what() << "\n";
        return 2;
    }
    ZuRecord::ResetRecord();
    StartRecordFrom(settings.game);
    std::vector<RecordValue> defaults;
    for (const RecordField& f : RecordFields()) defaults.push_back(RecordFieldValue(f));
    std::string fault;
    std::vector<Row> rows =
        o.titleData
            ? CheckTitleData(text, fault)
            : CheckDocument(text, o.common ? DocumentKind::Common : DocumentKind::PerGame, fault);
    bool whole = fault.empty() && std::all_of(rows.begin(), rows.end(), [](const Row& r) {
                     return r.verdict == Verdict::Applied;
                 });
    if (o.json)
        out << ToJson(o, rows, fault, defaults, whole)
                   .dump(2, ' ', false, Json::error_handler_t::replace)
            << "\n";
    else
        PrintText(rows, fault, defaults, out);
    ZuRecord::ResetRecord();
    return whole ? 0 : 1;
}

}  // namespace fg
