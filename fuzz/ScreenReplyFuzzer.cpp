// libFuzzer target: arbitrary bytes as the reply to one request of one screen,
// delivered through the real client dispatch (KRServerListener over the
// recording HTTP client) to the real screen, brought to the state in which it
// sends that request (fuzz/ScreenCases.cpp). Afterwards no busy overlay may
// outlive its request, and a screen with a close button must still close, and
// release the HUD's open-popup flag if it owns it.
//
// Input: byte 0 picks the case, byte 1 how the transfer ended (the status), the
// rest is the body. Further requests the reply leads to fail without a body.
#include "fuzz/ScreenCases.h"
#include "fuzz/ScreenHarness.h"

#include "game/core/KRPopUp.h"

#include "tests/support/game/StoredGameState.h"
#include "game/core/MineDataManager.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kHeaderBytes = 2;
// How the transfer ended, by the low bits of byte 1: mostly a 200 with the body.
constexpr int kStatuses[] = { 200, 200, 200, 200, 0, 500, 401, 404 };
constexpr int kMaxFollowUps = 4;
// Long enough for toasts and entrance animations to finish.
constexpr float kSettleSeconds = 3;
constexpr int kMaxPopupsDismissed = 4;

std::unique_ptr<fuzz::ScreenHarness> s_harness;

[[noreturn]] void fail(const char* what, const fuzz::ScreenCase& screenCase)
{
    std::fprintf(stderr, "screen reply fuzzer: %s (%s, tag %d)\n", what, screenCase.name, screenCase.tag);
    std::abort();
}

eng::HttpResponse responseOf(int status, const std::uint8_t* body, std::size_t size)
{
    eng::HttpResponse response;
    response.statusCode = status;
    if (status != 0)
        response.body.assign(reinterpret_cast<const char*>(body), size);
    response.succeeded = !response.body.empty();
    return response;
}

void failFollowUps(fuzz::ScreenHarness& harness)
{
    for (int i = 0; i < kMaxFollowUps && harness.outstanding(); ++i)
        harness.answer(responseOf(0, nullptr, 0));
}

// The first generic popup under root.
KRPopUp* findPopUp(eng::Node* root)
{
    if (auto* popup = dynamic_cast<KRPopUp*>(root))
        return popup;
    for (eng::Node* child : root->getChildren())
        if (KRPopUp* popup = findPopUp(child))
            return popup;
    return nullptr;
}

void checkCloses(fuzz::ScreenHarness& harness, const fuzz::ScreenCase& screenCase, eng::Node* screen)
{
    if (screenCase.closeTag == 0 || !screen->getParent())
        return;
    for (int i = 0; i < kMaxPopupsDismissed; ++i) {
        KRPopUp* popup = findPopUp(screen);
        if (!popup || !harness.tap(popup, TAG_POPUP_OK))
            break;
        harness.advance(0.5f);
    }
    failFollowUps(harness);
    if (!screen->getParent())
        return;
    if (!harness.tap(screen, screenCase.closeTag))
        fail("the close button is gone", screenCase);
    harness.advance(1);
    failFollowUps(harness);
    if (screen->getParent())
        fail("the screen does not close", screenCase);
    if (screenCase.clearsPopUpOpen && MineDataManager::getInstance()->isPopUpOpen)
        fail("the open-popup flag stays set after the screen closed", screenCase);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Screens and the client log every reply; at fuzzing speed that is all the fuzzer would do.
    eng::setLogSink([](const eng::LogLine&) { });
    s_harness = std::make_unique<fuzz::ScreenHarness>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const std::vector<fuzz::ScreenCase>& cases = fuzz::screenCases();
    const fuzz::ScreenCase& screenCase = cases[data[0] % cases.size()];
    const int status = kStatuses[data[1] % std::size(kStatuses)];

    fuzz::ScreenHarness& harness = *s_harness;
    harness.reset();
    eng::RefPtr<eng::Node> screen(screenCase.reach(harness));
    if (!screen)
        fail("the screen did not send its request", screenCase);

    harness.answer(responseOf(status, data + kHeaderBytes, size - kHeaderBytes));
    failFollowUps(harness);
    harness.advance(kSettleSeconds);
    failFollowUps(harness);
    if (!harness.outstanding() && harness.busyOverlayShown())
        fail("a busy overlay outlived its request", screenCase);
    if (const char* fault = !harness.outstanding() && screenCase.held ? screenCase.held(screen.get()) : nullptr)
        fail(fault, screenCase);
    checkCloses(harness, screenCase, screen.get());
    if (const std::vector<std::string> malformed = test::malformedStoredGameState(); !malformed.empty()) {
        std::fprintf(stderr, "stored: %s\n", malformed.front().c_str());
        fail("a stored number is not one or is below zero", screenCase);
    }
    harness.reset();
    return 0;
}
