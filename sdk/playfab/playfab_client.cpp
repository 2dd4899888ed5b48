#include "sdk/playfab/playfab_client.h"

#include <cctype>
#include <functional>
#include <variant>

#include "engine/json/json_reader.h"
#include "sdk/playfab/playfab_reply.h"

namespace fg {

struct PlayFabClient::LoginState {
    std::string ticket;  // empty until a login succeeds
};

namespace {
using Json = nlohmann::json;

// One call: the web request, read once it is done.
template <class Result>
class RestCall final : public PlayFabCall<Result> {
public:
    using Read = std::function<Decoded<Result>(const PlayFabReply&)>;
    RestCall(std::shared_ptr<const WebRequest> web, Read read)
        : mWeb(std::move(web)), mRead(std::move(read)) {}
    explicit RestCall(PlayFabError failure) : mOutcome(std::move(failure)), mSettled(true) {}

    bool IsDone() const override {
        Settle();
        return mSettled;
    }
    bool succeeded() const override { return IsDone() && mOutcome.index() == 0; }
    const Result& result() const override { return std::get<Result>(mOutcome); }
    const PlayFabError& error() const override { return std::get<PlayFabError>(mOutcome); }

private:
    void Settle() const {
        if (mSettled || !mWeb->IsDone()) return;
        mOutcome = mRead({mWeb->text(), mWeb->status(), mWeb->error()});
        mSettled = true;
        mRead = nullptr;
        mWeb.reset();
    }

    mutable std::shared_ptr<const WebRequest> mWeb;
    mutable Read mRead;
    mutable Decoded<Result> mOutcome{PlayFabError{}};
    mutable bool mSettled = false;
};

template <class Result>
PlayFabCallPtr<Result> Failed(const char* name, std::string message) {
    return std::make_shared<RestCall<Result>>(ClientError(name, std::move(message)));
}

bool IsTitleId(const std::string& id) {
    if (id.empty()) return false;
    for (char ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

Json Keys(const std::optional<std::vector<std::string>>& keys) {
    return keys ? Json(*keys) : Json();
}

const char* PermissionName(UserDataPermission p) {
    return p == UserDataPermission::Public ? "Public" : "Private";
}

// The body of a request: its members, those without a value left out.
std::string Body(Json members) {
    Json body = Json::object();
    for (auto& [name, value] : members.items())
        if (!value.is_null()) body[name] = value;
    return body.dump();
}
}  // namespace

PlayFabClient::PlayFabClient(HttpClient* http, Address address)
    : mHttp(http), mAddress(std::move(address)), mLogin(std::make_shared<LoginState>()) {}

template <class Result, class Decode>
PlayFabCallPtr<Result> PlayFabClient::Call(const char* api, std::string body, bool needsLogin,
                                           Decode decode) {
    namespace e = playfab_error;
    std::string where = std::string("/Client/") + api;
    if (!mHttp) return Failed<Result>(e::kConnection, where + ": this device has no web client");
    std::string base = mAddress.apiUrl;
    if (base.empty() && !mAddress.titleHostByDefault)
        return Failed<Result>(e::kNoAddress, where + ": no API address is set (playfab.apiUrl)");
    if (needsLogin && mLogin->ticket.empty())
        return Failed<Result>(e::kNotLoggedIn, where + ": no player is logged in");
    if (base.empty()) {
        if (!IsTitleId(mTitleId))
            return Failed<Result>(e::kInvalidTitleId, where + ": the title id \"" + mTitleId +
                                                          "\" is not letters and digits");
        base = "https://" + mTitleId + ".playfabapi.com";
    }
    JsonPost post{base + where, std::move(body), {}};
    if (needsLogin) post.headers.push_back("X-Authorization: " + mLogin->ticket);
    return std::make_shared<RestCall<Result>>(mHttp->Post(std::move(post), ReplyKind::Document),
                                              std::move(decode));
}

PlayFabCallPtr<LoginResult> PlayFabClient::LoginWithCustomID(const LoginWithCustomIDRequest& r) {
    std::string body =
        Body({{"TitleId", mTitleId}, {"CustomId", r.customId}, {"CreateAccount", r.createAccount}});
    // The ticket is kept when the reply is read, before anyone sees the result.
    auto read = [state = mLogin](const PlayFabReply& reply) -> Decoded<LoginResult> {
        Decoded<LoginReply> login = DecodeLogin(reply);
        if (auto* error = std::get_if<PlayFabError>(&login)) return *error;
        auto& ok = std::get<LoginReply>(login);
        state->ticket = ok.sessionTicket;
        return ok.result;
    };
    return Call<LoginResult>("LoginWithCustomID", std::move(body), false, std::move(read));
}

PlayFabCallPtr<GetTitleDataResult> PlayFabClient::GetTitleData(const GetTitleDataRequest& r) {
    return Call<GetTitleDataResult>("GetTitleData", Body({{"Keys", Keys(r.keys)}}), true,
                                    DecodeTitleData);
}

PlayFabCallPtr<UpdateUserDataResult> PlayFabClient::UpdateUserData(const UpdateUserDataRequest& r) {
    std::string body = Body({{"Data", r.data}, {"Permission", PermissionName(r.permission)}});
    return Call<UpdateUserDataResult>("UpdateUserData", std::move(body), true,
                                      DecodeUpdateUserData);
}

PlayFabCallPtr<GetUserDataResult> PlayFabClient::GetUserData(const GetUserDataRequest& r) {
    std::string body = Body({{"PlayFabId", r.playFabId}, {"Keys", Keys(r.keys)}});
    return Call<GetUserDataResult>("GetUserData", std::move(body), true, DecodeUserData);
}

PlayFabCallPtr<GetAccountInfoResult> PlayFabClient::GetAccountInfo(const GetAccountInfoRequest& r) {
    return Call<GetAccountInfoResult>("GetAccountInfo", Body({{"Username", r.username}}), true,
                                      DecodeAccountInfo);
}

}  // namespace fg
