/*
 * Checks the fixed data the game keeps about miners and the texts of its tutorial. Miner names are
 * mapped to types, types to reference-counted records, and a builder collects those records into
 * an ordered list. Tutorial pages are looked up by index and returned by value, so they need no
 * release. In each lookup, input outside the known set gives an empty or none result, which the
 * tables test next to the valid rows.
 */
#include "game/core/GameUtils.h"

#include "engine/base/ReleasePool.h"

#include <gtest/gtest.h>

namespace {

TEST(GameUtilsMinersTest, MinerNamesMapAfterLowerCasingAndOnlyExactly)
{
    // Case is ignored wherever it occurs, as in "tumLow", but the rest must match exactly: the
    // trailing space in "gorvin " is enough to give the none type.
    const std::pair<std::string, MinerType> cases[] = { { "gorvin", MINER_GORVIN }, { "GORVIN", MINER_GORVIN },
        { "Pellam", MINER_PELLAM }, { "brisko", MINER_BRISKO }, { "tumLow", MINER_TUMLOW },
        { "yarlin", MINER_YARLIN }, { "gorvin ", MINER_NONE }, { "", MINER_NONE }, { "miner", MINER_NONE } };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GameUtils::getMinerFromName(name), type) << '"' << name << '"';
}

TEST(GameUtilsMinersTest, MinerRecordsCarryTheCatalogueValues)
{
    // The requested type is an int, so rows can ask for values outside the enumeration; the
    // expected type is kept apart because those rows must come back as none.
    struct Row {
        int type;
        MinerType expected;
        std::string name;
        std::string image;
        int price;
        float blocksPerHour;
    };
    // The five miners differ in name and image only, all at 2500 and 17.5 blocks per hour. The
    // none record has -1 in both number fields, so a 0 there would be an error.
    const Row rows[] = {
        { 0, MINER_GORVIN, "Gorvin", "minerGorvin.png", 2500, 17.5f },
        { 1, MINER_PELLAM, "Pellam", "minerPellam.png", 2500, 17.5f },
        { 2, MINER_BRISKO, "Brisko", "minerBrisko.png", 2500, 17.5f },
        { 3, MINER_TUMLOW, "Tumlow", "minerTumlow.png", 2500, 17.5f },
        { 4, MINER_YARLIN, "Yarlin", "minerYarlin.png", 2500, 17.5f },
        { -1, MINER_NONE, "", "", -1, -1.0f },
        { 5, MINER_NONE, "", "", -1, -1.0f },
        { -7, MINER_NONE, "", "", -1, -1.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The caller receives the sole reference, hence the release at the end of the loop body.
        MinerData* miner = GameUtils::getMinerDetails(static_cast<MinerType>(row.type));
        EXPECT_EQ(miner->getReferenceCount(), 1);
        EXPECT_EQ(miner->minerType, row.expected);
        EXPECT_EQ(miner->name, row.name);
        EXPECT_EQ(miner->image, row.image);
        EXPECT_EQ(miner->hirePrice, row.price);
        EXPECT_FLOAT_EQ(miner->blocksPerHour, row.blocksPerHour);
        // From here on the expected values are the same for all rows, the none record included:
        // they describe a miner not yet hired, with no board place (-1), 8 hours to use and
        // nothing mined.
        EXPECT_FALSE(miner->isHired);
        EXPECT_EQ(miner->serverId, "");
        EXPECT_EQ(miner->hiredMinerId, "");
        EXPECT_EQ(miner->serverName, "");
        EXPECT_EQ(miner->boardIndex, -1);
        EXPECT_EQ(miner->hoursToUse, 8);
        EXPECT_EQ(miner->endTime, 0);
        EXPECT_FLOAT_EQ(miner->minedBlocks, 0.0f);
        miner->release();
    }
}

TEST(GameUtilsMinersTest, TheMinerListHoldsTheFiveMinersInOrder)
{
    const eng::RefVector<MinerData> miners = GameUtils::createMinerData();
    // Carries out pending releases first, so a count of 1 means that the list alone keeps the
    // record alive.
    eng::ReleasePool::instance().drain();
    // Stops the test on a wrong size, because the loop below indexes five entries.
    ASSERT_EQ(miners.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The position in the list equals the numeric value of the type, so reordering either the
        // enumeration or the builder breaks this.
        EXPECT_EQ(miners.at(i)->minerType, i);
        EXPECT_EQ(miners.at(i)->getReferenceCount(), 1);
    }
}

TEST(GameUtilsMinersTest, TutorialPagesAreTheExactTexts)
{
    struct Page {
        int index;
        std::string title;
        std::string image;
        // A hex escape swallows the hex digits that follow it. The texts here are fine because the
        // next character is s, l, t or a space; a letter from a to f would need the literal split
        // after the escape. Page 9 uses the plain ASCII apostrophe, and page 2 has two spaces
        // after "dynamite.", both compared byte for byte.
        std::string message;
    };
    // Typographic apostrophe U+2019 and dash U+2013 as UTF-8 bytes.
    const Page pages[] = {
        { 0, "Navigation", "NavBar.png", "Use the directional arrows to move left, right, up and down." },
        { 1, "Item Storage", "Backpack.png",
            "Item storage: The miner has a backpack as well as home storage available. Items can be taken or placed "
            "in storage at the miner\xE2\x80\x99s home. Customize the toolbar in the top left for items that you "
            "frequently use." },
        { 2, "Tools", "toolTutorial.png",
            "Inside the mine you can dig for resources using a pick or dynamite.  To mine a block, place a ladder, or "
            "use dynamite; press the block. The block selected will be highlighted yellow. Click the item in the "
            "toolbar or click the pick button." },
        { 3, "DYNAMITE", "TutorialDynamite.png",
            "To use dynamite select an empty block and click the dynamite button. Once the dynamite is placed - Run!" },
        { 4, "Health", "healthTutorial.png",
            "Be careful of falling too many blocks! If you fall from high areas you\xE2\x80\x99ll get hurt or pass out "
            "and need medical attention. If you need to restore health be sure to pick up some food at the store." },
        { 5, "Rocks", "Rock.png",
            "Rocks are not mineable with a pick. Purchase some dynamite and you\xE2\x80\x99ll blast through!" },
        { 6, "Water", "Water_Container.png", "Don\xE2\x80\x99t forget to drink some water you find while mining." },
        { 7, "Emergency Exit", "SOS_Button.png",
            "If you run out of ladders \xE2\x80\x93 click the SOS button to send for help but you\xE2\x80\x99ll need to "
            "pay a price." },
        { 8, "Info", "info.png",
            "Click info button for ways to earn and buy real Bitcoin as well as resources to learn more." },
        { 9, "Alert", "Exit_sign.png",
            "In order to retain your items mined during a playing session you'll need to successfully exit the cave. "
            "If you are evacuated or use the SOS you will lose any items that were mined." },
        { -1, "", "", "" },
        { 10, "", "", "" },
        { 1 << 30, "", "", "" },
    };
    // The last three rows lie below, just past and far past the valid indexes 0 to 9, and must
    // give empty fields rather than read outside the data.
    for (const Page& page : pages) {
        SCOPED_TRACE(page.index);
        const TutorialData data = GameUtils::getTutorialDataForIndex(page.index);
        EXPECT_EQ(data.title, page.title);
        EXPECT_EQ(data.image, page.image);
        EXPECT_EQ(data.message, page.message);
    }
    // The constructor takes message, image, title, the reverse of the order in Page. All three are
    // strings, so a mix-up would compile; joining the fields in that order must spell "mit".
    const TutorialData ordered("m", "i", "t");
    EXPECT_EQ(ordered.message + ordered.image + ordered.title, "mit");
}

} // namespace
