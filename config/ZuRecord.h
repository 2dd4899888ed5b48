// The configuration record: process-wide fields, back to their launch defaults at every launch
// (ResetRecord). Their defaults, remote keys and launch values are the rows of
// config/RecordTable.cpp. ZuData, the component that acts on them, derives from ZuRecord, so
// ZuData::AddDelay names the same field; code that needs only the record includes this header
// and not the ad mediator behind ZuData.
#pragma once

#include <string>

#include "platform/picture.h"

namespace fg {

struct ZuRecord {
    static inline std::string NeedMenuAd;
    static inline std::string NeedBannerAd;
    static inline std::string needExternalAd;
    static inline std::string MenuAdUrl;
    static inline std::string MenuAd2Url;  // default: the "menuAd2Url" deployment setting
    static inline std::string MenuAdImage;
    static inline std::string GameToDownload;
    static inline float AddDelay;     // s
    static inline float AddDelay_lf;  // s
    static inline float AddDelay_ls;  // s
    static inline float MAddDelay;    // s
    static inline std::string forceOpen;
    static inline std::string externalwelcome;
    static inline std::string NeedRate;
    static inline std::string showads;
    static inline std::string isinSale;
    static inline std::string infomsg;
    static inline std::string addtitle;
    static inline int RateAtNum;
    static inline bool RequestRaised;
    // The promoted title's picture once downloaded; none at launch.
    static inline Sprite MenuAd_Image;
    // Every field of the record back to its launch default (MenuAd2Url to the empty text), and
    // ZuData::mee to null.
    static void ResetRecord();
};

}  // namespace fg
