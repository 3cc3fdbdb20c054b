/*
 * Checks that --ads takes a fixed set of lower-case values and that each one selects the provider
 * of the same name, except "ready", which selects "house".
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "platform/ads/Ads.h"

using namespace hh;

TEST(AdsFlag, NamesEachAdvertBehaviourAndRefusesAnyOther) {
    struct Case {
        const char* _value;
        bool _ok;
        const char* _provider;
    };
    const Case cases[] = {{"ready", true, "house"},
                          {"none", true, "none"},
                          {"failed", true, "failed"},
                          {"skipped", true, "skipped"},
                          {"finished", true, "finished"},
                          {"FINISHED", false, ""},
                          {"", false, ""},
                          {"maybe", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c._value);
        const char* argv[] = {"hordehunt", "--ads", c._value};
        AppOptions options;
        std::string error;
        // The return value is checked for refused values too, and the parser's message is printed
        // if the two disagree.
        EXPECT_EQ(ParseCommandLine(3, argv, options, error), c._ok) << error;
        if (c._ok)
            EXPECT_EQ(MakeAdProvider(options._ads)->Name(), c._provider);
        else
            EXPECT_NE(error.find("--ads"), std::string::npos) << error;
    }
    // Options that never went through the parser must already select the same provider as "ready".
    AppOptions defaults;
    EXPECT_EQ(MakeAdProvider(defaults._ads)->Name(), "house");
}
