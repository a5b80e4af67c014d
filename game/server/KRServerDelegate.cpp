/*
 * Takes a dying delegate off the client, so no reply reaches it.
 */
#include "game/server/KRServerDelegate.h"

#include "game/server/KRServerListener.h"

KRServerDelegate::~KRServerDelegate()
{
    KRServerListener::forgetDelegate(this);
}
