/*
 * Joins the request text by hand, so spacing and field order stay exactly as written here.
 */
#include "game/hud/WithdrawalBody.h"

#include "game/server/JsonText.h"

std::string WithdrawalBody::withoutCode(float amount)
{
    return "{\"glinters\":\"" + JsonText::fixed(amount) + "\" }";
}

std::string WithdrawalBody::withCode(float amount, std::string_view code)
{
    return "{\"glinters\":\"" + JsonText::fixed(amount) + "\",\"token\":\"" + JsonText::escape(code) + "\"}";
}
