/*
 * Sends a table of addresses through ToWebUrl, where an empty result means refusal: http and https
 * pass with a host, in capitals or between spaces too, while other schemes, a missing scheme or an
 * inner space fail.
 */
#include <gtest/gtest.h>
#include <kestrix/WebUrl.h>

using Kestrix::App::ToWebUrl;

namespace {

TEST(WebUrl, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c :
         {Case{"https://example.org/help", true}, Case{" http://example.org ", true},
          Case{"HTTPS://EXAMPLE.ORG", true}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"smb://host/share", false},
          Case{"https://", false}, Case{"example.org", false}, Case{"", false},
          Case{"http://exa mple.org", false}}) {
        EXPECT_EQ(!ToWebUrl(c.text).isEmpty(), c.accepted) << c.text;
    }
}

}  // namespace
