/*
 * Checks which addresses a URL opener passes on and that a Java bridge keeps its messages, using
 * recorders that can be asked afterwards what they received. Each address gets a new opener and
 * log capture, so one row's result cannot leak into the next.
 */
#include "engine/base/Log.h"
#include "engine/services/RecordingJavaBridge.h"
#include "engine/services/RecordingUrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesAreHandedOn)
{
    struct Case {
        const char* url;
        bool opened;
    };
    // The refused http and https rows fail on what follows the scheme: no host after the slashes,
    // or a space or newline inside.
    const Case cases[] = {
        { "https://example.org/page?x=1", true },
        { "http://127.0.0.1:4000/", true },
        { "HTTPS://Example.org", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "mailto:someone@example.org", false },
        { "https://", false },
        { "http:///path", false },
        { "https://example.org/a b", false },
        { "https://example.org/\n--new-window", false },
        { "-https://example.org", false },
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        eng::RecordingUrlOpener opener;
        EXPECT_EQ(opener.openUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(opener.openedUrls().size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(log.contains("refused"), !c.opened) << c.url;
    }
    // A link with no address set is not set, not an address of another kind.
    eng::LogCapture log;
    eng::RecordingUrlOpener opener;
    EXPECT_FALSE(opener.openUrl(""));
    EXPECT_TRUE(log.contains("the link is not set")) << log.text();
    EXPECT_FALSE(log.contains("not an http or https address"));
}

TEST(JavaBridgeTest, RecorderKeepsMessagesInOrder)
{
    eng::RecordingJavaBridge bridge;
    bridge.sendMessage("setTextToClipBoard", { { "Text", "ABC123" } });
    bridge.sendMessage("shareReferralCode", { { "Text", "Join me" } });
    // ASSERT stops the test here, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(bridge.messages().size(), 2u);
    EXPECT_EQ(bridge.messages()[0].name, "setTextToClipBoard");
    // The outer parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(bridge.messages()[0].parameters, (eng::JavaBridge::Parameters { { "Text", "ABC123" } }));
    EXPECT_EQ(bridge.messages()[1].parameters.at("Text"), "Join me");
}

} // namespace
