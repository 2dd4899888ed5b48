// Links on a desktop: store links become the store's web page; nothing else changes.
#include "engine/window/link_opener.h"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(DesktopLink, MapsStoreLinksAndKeepsTheRest) {
    struct {
        const char* link;
        const char* opened;
    } cases[] = {
        {"market://details?id=com.flickgoal.second",
         "https://play.google.com/store/apps/details?id=com.flickgoal.second"},
        {"market://details?id=a_b-c.9", "https://play.google.com/store/apps/details?id=a_b-c.9"},
        {"market://details?id=", "https://play.google.com/store/apps/details?id="},
        // The id is remote data: it cannot add parameters, fragments, spaces or a second address.
        {"market://details?id=x&referrer=y",
         "https://play.google.com/store/apps/details?id=x%26referrer%3Dy"},
        {"market://details?id=x#top", "https://play.google.com/store/apps/details?id=x%23top"},
        {"market://details?id=x y;rm -rf ~",
         "https://play.google.com/store/apps/details?id=x%20y%3Brm%20-rf%20%7E"},
        {"market://details?id=\xC3\xA9", "https://play.google.com/store/apps/details?id=%C3%A9"},
        // Anything else is opened as it is.
        {"https://example.org/page?a=1", "https://example.org/page?a=1"},
        {"market://search?q=football", "market://search?q=football"},
        {"MARKET://details?id=x", "MARKET://details?id=x"},
        {"mailto:team@example.org", "mailto:team@example.org"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(DesktopLink(c.link), c.opened) << c.link;
}

TEST(OpenOnDesktop, RefusesLinksTheOpenerWouldReadAsOptions) {
    for (const char* link : {"", "-h", "--manual"}) EXPECT_FALSE(OpenOnDesktop(link)) << link;
}

}  // namespace
}  // namespace fg
