/*
 * Creates a newcomer's game, turns a game into one JSON document and back, and works out how full
 * the backpack is. toJson and fromJson must agree on their keys, since a key that is not found
 * silently takes its fallback. Reading is lenient member by member, but a document that is no JSON
 * object, or whose mine cannot be read, is replaced by a new start. Item lists map names to
 * counts, with picks kept as hits until carried turns them into whole picks.
 */
#include "standin/PlayerGame.h"

#include "standin/Catalogue.h"

namespace standin {

namespace {

picojson::value counts(const std::map<std::string, int>& list)
{
    picojson::object object;
    for (const auto& [name, count] : list)
        object[name] = picojson::value(static_cast<double>(count));
    return picojson::value(object);
}

// Keeps what is usable: a value that is not an object gives an empty list, entries that are
// negative or not numbers are dropped, and fractions are cut, so 2.7 becomes 2.
std::map<std::string, int> readCounts(const picojson::value& value)
{
    std::map<std::string, int> list;
    if (!value.is<picojson::object>())
        return list;
    for (const auto& [name, count] : value.get<picojson::object>())
        if (count.is<double>() && count.get<double>() >= 0)
            list[name] = static_cast<int>(count.get<double>());
    return list;
}

// picojson returns a null value for a missing key, so an absent member and one of the wrong type
// both end in the fallback.
double number(const picojson::value& object, const char* key, double fallback)
{
    const picojson::value& value = object.get(key);
    return value.is<double>() ? value.get<double>() : fallback;
}

std::string text(const picojson::value& object, const char* key, const std::string& fallback)
{
    const picojson::value& value = object.get(key);
    return value.is<std::string>() ? value.get<std::string>() : fallback;
}

} // namespace

// Picks are entered as hits. Six full picks and 4 + 2 + 3 + 3 + 1 other things make carried return
// 19. Bars of 100 and lastDigDay -1 come from the member defaults.
PlayerGame PlayerGame::start(std::uint32_t seed)
{
    PlayerGame game;
    game.coins = 500;
    game.glinters = 0;
    // Nineteen things: a small backpack holds twenty.
    game.backpack = { { "Iron_Pick_1", 6 * Catalogue::kHitsPerPick }, { "Ladder_1", 4 }, { "Lantern", 2 },
                      { "Food", 3 }, { "Drinking_Water", 3 }, { "Dynamite", 1 } };
    game.storage = { { "Small_Backpack", 1 }, { "Food", 2 }, { "Drinking_Water", 2 } };
    game.backpackInUse = "Small_Backpack";
    game.mineSeed = seed;
    game.mine = Mine::generate(seed);
    return game;
}

// A new member needs a line here and one in fromJson, or it is lost on the next load. Whole
// numbers are written as doubles, which are exact up to 2^53, so a 32-bit seed comes back
// unchanged.
std::string PlayerGame::toJson() const
{
    picojson::array hireList;
    for (const Hire& hire : hires) {
        picojson::object object;
        object["id"] = picojson::value(hire.id);
        object["minerId"] = picojson::value(hire.minerId);
        object["endSeconds"] = picojson::value(static_cast<double>(hire.endSeconds));
        hireList.emplace_back(object);
    }
    picojson::object object;
    object["coins"] = picojson::value(coins);
    object["glinters"] = picojson::value(glinters);
    object["health"] = picojson::value(health);
    object["water"] = picojson::value(water);
    object["minedTiles"] = picojson::value(static_cast<double>(minedTiles));
    object["minedDirt"] = picojson::value(static_cast<double>(minedDirt));
    object["minedRock"] = picojson::value(static_cast<double>(minedRock));
    object["backpack"] = counts(backpack);
    object["storage"] = counts(storage);
    object["finds"] = counts(finds);
    object["backpackInUse"] = picojson::value(backpackInUse);
    object["streakDay"] = picojson::value(static_cast<double>(streakDay));
    object["lastDigDay"] = picojson::value(static_cast<double>(lastDigDay));
    object["termsAccepted"] = picojson::value(termsAccepted);
    object["timeZone"] = picojson::value(timeZone);
    object["walletAddress"] = picojson::value(walletAddress);
    object["hires"] = picojson::value(hireList);
    object["hiresMade"] = picojson::value(static_cast<double>(hiresMade));
    object["mineSeed"] = picojson::value(static_cast<double>(mineSeed));
    object["mine"] = mine.toJson();
    return picojson::value(object).serialize();
}

PlayerGame PlayerGame::fromJson(const std::string& json, std::uint32_t seedIfBroken)
{
    picojson::value value;
    if (!picojson::parse(value, json).empty() || !value.is<picojson::object>())
        return start(seedIfBroken);
    // The mine has no fallback of its own, so without it coins, finds and the rest are dropped as
    // well.
    const std::optional<Mine> mine = Mine::fromJson(value.get("mine"));
    if (!mine)
        return start(seedIfBroken);
    PlayerGame game;
    game.coins = number(value, "coins", 0);
    game.glinters = number(value, "glinters", 0);
    game.health = number(value, "health", 100);
    game.water = number(value, "water", 100);
    game.minedTiles = static_cast<int>(number(value, "minedTiles", 0));
    game.minedDirt = static_cast<int>(number(value, "minedDirt", 0));
    game.minedRock = static_cast<int>(number(value, "minedRock", 0));
    game.backpack = readCounts(value.get("backpack"));
    game.storage = readCounts(value.get("storage"));
    game.finds = readCounts(value.get("finds"));
    game.backpackInUse = text(value, "backpackInUse", "");
    game.streakDay = static_cast<int>(number(value, "streakDay", 0));
    game.lastDigDay = static_cast<std::int64_t>(number(value, "lastDigDay", -1));
    // The type is tested first because get<bool> on another type is an error in picojson. Anything
    // but a real true counts as not accepted.
    game.termsAccepted = value.get("termsAccepted").is<bool>() && value.get("termsAccepted").get<bool>();
    game.timeZone = text(value, "timeZone", "UTC");
    game.walletAddress = text(value, "walletAddress", "");
    if (value.get("hires").is<picojson::array>())
        for (const picojson::value& hire : value.get("hires").get<picojson::array>())
            game.hires.push_back({ text(hire, "id", ""), text(hire, "minerId", ""),
                                   static_cast<std::int64_t>(number(hire, "endSeconds", 0)) });
    game.hiresMade = static_cast<int>(number(value, "hiresMade", 0));
    game.mineSeed = static_cast<std::uint32_t>(number(value, "mineSeed", 0));
    // The mine is taken from its own JSON and not generated again from mineSeed, which would undo
    // the digging and lose placed props and bags.
    game.mine = *mine;
    return game;
}

// Uses find because operator[] would insert missing names and cannot be called on a const map. An
// absent name counts as 0.
int PlayerGame::count(const std::map<std::string, int>& list, const std::string& name) const
{
    const auto it = list.find(name);
    return it == list.end() ? 0 : it->second;
}

int PlayerGame::capacity() const
{
    const Catalogue::Item* bag = Catalogue::itemByName(backpackInUse);
    return bag ? bag->capacity : 0;
}

int PlayerGame::carried() const
{
    int total = 0;
    // Rounds hits up to whole picks, so a partly used pick still takes a full place: one hit left
    // counts as 1 pick, one hit more than a full pick as 2, and no hits as 0.
    for (const auto& [name, count] : backpack)
        total += name == "Iron_Pick_1" ? (count + Catalogue::kHitsPerPick - 1) / Catalogue::kHitsPerPick : count;
    return total;
}

} // namespace standin
