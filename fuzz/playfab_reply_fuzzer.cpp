// A reply of the cloud service as the web client hands it over, read as each of the five calls
// reads it, under a status taken from the first byte. Nothing may escape: every reply is a
// result or an error, and every error has a one-line report.
#include <cstdint>
#include <cstdlib>

#include "fuzz/scratch_dir.h"
#include "sdk/playfab/playfab_reply.h"

namespace {
template <class Result>
void Check(const fg::Decoded<Result>& decoded) {
    if (const auto* error = std::get_if<fg::PlayFabError>(&decoded))
        if (error->GenerateErrorReport().find('\n') != std::string::npos) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    long status = size ? 100 + data[0] * 2 : 200;  // 100..610
    fg::PlayFabReply reply{fg::fuzz::AsText(data, size), status, {}};
    Check(fg::DecodeLogin(reply));
    Check(fg::DecodeTitleData(reply));
    Check(fg::DecodeUpdateUserData(reply));
    Check(fg::DecodeUserData(reply));
    Check(fg::DecodeAccountInfo(reply));
    return 0;
}
