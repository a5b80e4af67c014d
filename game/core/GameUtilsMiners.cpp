/*
 * Supplies miner records and tutorial pages from constant tables, each indexed by position. An
 * index outside its table gives an empty record, so callers receive an object in every case. All
 * known miners share one hire price and one digging rate; only the name, picture and type differ.
 */
#include "game/core/GameUtils.h"

#include "game/core/NameTable.h"

#include <iterator>

namespace {

// Must stay above zero, or createMinerData would drop every miner from its list.
constexpr int kCatalogueHirePrice = 2500;
constexpr float kCatalogueBlocksPerHour = 17.5f;

// What sets one miner apart from the others. The position of a row has to match the MinerType
// value, since getMinerDetails indexes by it, and nothing checks that order when compiling.
struct MinerRow {
    const char* name;
    const char* image;
};

// Indexed by the miner's value.
constexpr MinerRow kMiners[] = {
    { "Gorvin", "minerGorvin.png" },
    { "Pellam", "minerPellam.png" },
    { "Brisko", "minerBrisko.png" },
    { "Tumlow", "minerTumlow.png" },
    { "Yarlin", "minerYarlin.png" },
};

// Only these lower-case keys are used to recognise a miner; the capitalised names in kMiners go
// into the records.
constexpr NamedValue<MinerType> kMinerNames[] = {
    { "gorvin", MINER_GORVIN },
    { "pellam", MINER_PELLAM },
    { "brisko", MINER_BRISKO },
    { "tumlow", MINER_TUMLOW },
    { "yarlin", MINER_YARLIN },
};

struct TutorialPage {
    const char* title;
    const char* image;
    const char* message;
};

// Pages are found by position, from 0 for Navigation to 9 for Alert, so inserting or moving one
// changes the index of those after it.
constexpr TutorialPage kTutorialPages[] = {
    { "Navigation", "NavBar.png", "Use the directional arrows to move left, right, up and down." },
    { "Item Storage", "Backpack.png",
        "Item storage: The miner has a backpack as well as home storage available. Items can be taken or placed in "
        "storage at the miner’s home. Customize the toolbar in the top left for items that you frequently use." },
    { "Tools", "toolTutorial.png",
        "Inside the mine you can dig for resources using a pick or dynamite.  To mine a block, place a ladder, or use "
        "dynamite; press the block. The block selected will be highlighted yellow. Click the item in the toolbar or "
        "click the pick button." },
    { "DYNAMITE", "TutorialDynamite.png",
        "To use dynamite select an empty block and click the dynamite button. Once the dynamite is placed - Run!" },
    { "Health", "healthTutorial.png",
        "Be careful of falling too many blocks! If you fall from high areas you’ll get hurt or pass out and need "
        "medical attention. If you need to restore health be sure to pick up some food at the store." },
    { "Rocks", "Rock.png", "Rocks are not mineable with a pick. Purchase some dynamite and you’ll blast through!" },
    { "Water", "Water_Container.png", "Don’t forget to drink some water you find while mining." },
    { "Emergency Exit", "SOS_Button.png",
        "If you run out of ladders – click the SOS button to send for help but you’ll need to pay a price." },
    { "Info", "info.png",
        "Click info button for ways to earn and buy real Bitcoin as well as resources to learn more." },
    { "Alert", "Exit_sign.png",
        "In order to retain your items mined during a playing session you'll need to successfully exit the cave. If "
        "you are evacuated or use the SOS you will lose any items that were mined." },
};

} // namespace

MinerType GameUtils::getMinerFromName(std::string name)
{
    return valueForName(kMinerNames, toLowerCase(std::move(name)), MINER_NONE);
}

MinerData* GameUtils::getMinerDetails(MinerType type)
{
    const int index = static_cast<int>(type);
    // A value without a row still gets a new record, with price and rate at -1 and the type
    // MINER_NONE. The caller has to release it like any other.
    if (index < 0 || index >= static_cast<int>(std::size(kMiners)))
        return new MinerData("", "", -1, -1.0f, false, MINER_NONE);
    const MinerRow& row = kMiners[index];
    return new MinerData(row.name, row.image, kCatalogueHirePrice, kCatalogueBlocksPerHour, false, type);
}

eng::RefVector<MinerData> GameUtils::createMinerData()
{
    eng::RefVector<MinerData> list;
    // The upper bound is a named miner, so one added after MINER_YARLIN stays out of the list
    // until this bound is changed.
    for (int value = MINER_GORVIN; value <= MINER_YARLIN; ++value) {
        MinerData* record = getMinerDetails(static_cast<MinerType>(value));
        if (record->hirePrice > 0)
            list.pushBack(record);
        // Drops the reference that came with the record. One that the list took lives on through
        // the list's own reference; one it did not take is freed here.
        record->release();
    }
    return list;
}

TutorialData GameUtils::getTutorialDataForIndex(int index)
{
    // With ten pages, an index of -1 or 10 gives a page of three empty strings.
    if (index < 0 || index >= static_cast<int>(std::size(kTutorialPages)))
        return TutorialData("", "", "");
    const TutorialPage& page = kTutorialPages[index];
    // The constructor takes the message first and the title last, the reverse of the table's
    // order. All three are text, so a swap would compile unnoticed.
    return TutorialData(page.message, page.image, page.title);
}
