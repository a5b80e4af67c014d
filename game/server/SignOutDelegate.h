#pragma once

#include <string>

// Hears from the server client that the server refused the sign-in (status 401):
// by then the stored game is reset, the token emptied, and the failure told to
// the screen whose request it was. One rule for every screen: whoever shows the
// way back to the sign-in listens here, rather than each screen checking.
class SignOutDelegate {
public:
    virtual ~SignOutDelegate();

    // `message` is the server's text, as the failure carried it.
    virtual void playerSignedOut(const std::string& message) = 0;
};
