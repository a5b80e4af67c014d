/*
 * Tells the server client to forget a sign-out listener that is being destroyed.
 */
#include "game/server/SignOutDelegate.h"

#include "game/server/KRServerListener.h"

SignOutDelegate::~SignOutDelegate()
{
    KRServerListener::forgetSignOutDelegate(this);
}
