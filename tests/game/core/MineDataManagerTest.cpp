/*
 * Checks the save slots, the typed access to them and the life of the two manager objects. A slot
 * number is mapped to a key, MINESaveManage reads or writes the store under that key, and
 * MineDataManager puts named getters and setters with defaults on top. Each test gets its own
 * recording store, so both the values and the order of accesses can be checked. The managers are
 * singletons, which is why they are dropped around every test.
 */
#include "game/core/MINESaveManage.h"
#include "game/core/MineDataManager.h"
#include "game/core/MineStart.h"

#include "tests/game/core/RecordingStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Ops = std::vector<std::string>;

class MineDataManagerTest : public ::testing::Test {
protected:
    // Drops managers left over from an earlier test, so the first getInstance() call builds new
    // ones with this test's store in place.
    void SetUp() override { MineStart::appEnd(); }
    // Runs before the members are destroyed, so the managers go while the recording store is still
    // installed.
    void TearDown() override { MineStart::appEnd(); }

    // Has to stay above the reference below, which is bound to the store that this member creates.
    StoreScope scope;
    RecordingStore& store = *scope.store;
};

TEST_F(MineDataManagerTest, SlotKeysAreTheEnumeratorNamesAndOutOfRangeIsEmpty)
{
    // Slots 0 to 10 are the whole table. -1 and 11 are the first values outside it on either side
    // and must give an empty key, not read past the table.
    const std::pair<int, std::string> cases[] = { { 0, "BOOL_IS_MUSIC_OPEN" }, { 1, "BOOL_IS_SOUND_OPEN" },
        { 2, "INT_INT_NOW_LEVEL" }, { 3, "BOOL_IS_FIRST_RUN" }, { 4, "INT_INT_HEART_NUM" }, { 5, "INT_INT_LIFE" },
        { 6, "INT_INT_OXYGEN" }, { 7, "INT_INT_WATER" }, { 8, "INT_INT_GOLD" }, { 9, "INT_INT_SILVER" },
        { 10, "BOOL_SHOW_TUTORIAL" }, { -1, "" }, { 11, "" }, { 1000, "" } };
    for (const auto& [slot, key] : cases)
        EXPECT_EQ(MINESaveMapping::getSaveKey(static_cast<MINE_SAVE_ID>(slot)), key) << slot;
}

TEST_F(MineDataManagerTest, EverySetIsFlushedAtOnce)
{
    MINESaveManage* save = MINESaveManage::getInstance();
    // All five types write to the same slot. The key's INT prefix is just part of its name and
    // does not limit what can be stored.
    const std::function<void()> sets[] = {
        [save] { save->setIntSave(INT_INT_GOLD, 3); },
        [save] { save->setFloatSave(INT_INT_GOLD, 1.5f); },
        [save] { save->setDoubleSave(INT_INT_GOLD, 2.25); },
        [save] { save->setBoolSave(INT_INT_GOLD, true); },
        [save] { save->setStringSave(INT_INT_GOLD, "text"); },
    };
    for (const auto& set : sets) {
        store.ops.clear();
        set();
        // The exact list shows that each set writes once and flushes straight after, so a value
        // does not wait for a later save.
        EXPECT_EQ(store.ops, (Ops { "set:INT_INT_GOLD", "flush" }));
    }
}

TEST_F(MineDataManagerTest, TypedSlotsRoundTrip)
{
    MINESaveManage* save = MINESaveManage::getInstance();
    EXPECT_EQ(save->getIntSave(INT_INT_WATER, 10), 10);
    save->setIntSave(INT_INT_WATER, 4);
    EXPECT_EQ(save->getIntSave(INT_INT_WATER, 10), 4);
    save->setFloatSave(INT_INT_LIFE, 1.5f);
    EXPECT_FLOAT_EQ(save->getFloatSave(INT_INT_LIFE, 0.0f), 1.5f);
    save->setDoubleSave(INT_INT_OXYGEN, 2.25);
    EXPECT_DOUBLE_EQ(save->getDoubleSave(INT_INT_OXYGEN, 0.0), 2.25);
    EXPECT_EQ(save->getStringSave(INT_INT_SILVER), "");
    save->setStringSave(INT_INT_SILVER, "ore");
    EXPECT_EQ(save->getStringSave(INT_INT_SILVER), "ore");
    // A null text is accepted and reads back as empty, replacing the "ore" stored before.
    save->setStringSave(INT_INT_SILVER, nullptr);
    EXPECT_EQ(save->getStringSave(INT_INT_SILVER), "");
}

TEST_F(MineDataManagerTest, ASlotOutsideTheTableReadsTheDefaultAndWritesNothing)
{
    MINESaveManage* save = MINESaveManage::getInstance();
    for (int slot : { -1, 11, 4096 }) {
        const auto id = static_cast<MINE_SAVE_ID>(slot);
        store.ops.clear();
        save->setIntSave(id, 7);
        save->setBoolSave(id, true);
        save->setStringSave(id, "x");
        EXPECT_EQ(save->getIntSave(id, 5), 5);
        // Asks with true as the default, since a plain false could not be told from a failed read.
        EXPECT_TRUE(save->getBoolSave(id, true));
        EXPECT_EQ(save->getStringSave(id), "");
        // Neither the sets nor the gets may reach the store, not even with an empty key or a
        // flush.
        EXPECT_TRUE(store.ops.empty()) << slot;
    }
}

TEST_F(MineDataManagerTest, TheTutorialFlagDefaultsToTrueAndIsStored)
{
    MineDataManager* data = MineDataManager::getInstance();
    EXPECT_TRUE(data->getShowTutorial());
    data->setShowTutorial(false);
    EXPECT_FALSE(data->getShowTutorial());
    // Reads past the manager with the opposite fallback, so false can only come from a stored
    // value.
    EXPECT_EQ(store.getBool("BOOL_SHOW_TUTORIAL", true), false);
}

TEST_F(MineDataManagerTest, TheBarAndCountSlotsReadTheirDefaultsAndStoreUnderTheirKeys)
{
    MineDataManager* data = MineDataManager::getInstance();
    // Pairs a key with the setter and getter that should use it, so a setter wired to a
    // neighbour's slot fails on the key it was meant for.
    struct Slot {
        const char* key;
        void (MineDataManager::*set)(int);
        int (MineDataManager::*get)();
        int defaultValue;
    };
    const Slot slots[] = {
        { "INT_INT_LIFE", &MineDataManager::setLife, &MineDataManager::getLife, 0 },
        { "INT_INT_OXYGEN", &MineDataManager::setOxygen, &MineDataManager::getOxygen, 0 },
        { "INT_INT_WATER", &MineDataManager::setWater, &MineDataManager::getWater, 10 },
        { "INT_INT_GOLD", &MineDataManager::setGold, &MineDataManager::getGold, 0 },
        { "INT_INT_SILVER", &MineDataManager::setSilver, &MineDataManager::getSilver, 0 },
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.key);
        EXPECT_EQ((data->*slot.get)(), slot.defaultValue);
        (data->*slot.set)(42);
        EXPECT_EQ((data->*slot.get)(), 42);
        // The fallback of -1 would show up if the value had been stored under another key.
        EXPECT_EQ(store.getInt(slot.key, -1), 42);
    }
}

TEST_F(MineDataManagerTest, CreateInstanceAlwaysGivesAFreshFlag)
{
    MineDataManager::getInstance()->isPopUpOpen = true;
    MineDataManager::createInstance();
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    MineDataManager::getInstance()->isPopUpOpen = true;
    // Done twice, because the second call has to replace an object that createInstance() itself
    // made.
    MineDataManager::createInstance();
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_EQ(MineDataManager::getInstance(), MineDataManager::getInstance());
}

TEST_F(MineDataManagerTest, AppStartKeepsTheSaveManagerAndReplacesTheDataManager)
{
    MINESaveManage* save = MINESaveManage::getInstance();
    MineDataManager::getInstance()->isPopUpOpen = true;
    MineStart::appStart();
    // Looks at the pointer directly, since getInstance() would build a new object and hide that
    // the old one was gone.
    EXPECT_EQ(MINESaveManage::_currInstance, save);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);

    MineDataManager::getInstance()->isPopUpOpen = true;
    MineStart::appEnd();
    EXPECT_EQ(MINESaveManage::_currInstance, nullptr);
    // getInstance() works after appEnd() too: it makes a new manager, whose flag starts at false.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    // The tutorial flag outlives both objects.
    MineDataManager::getInstance()->setShowTutorial(false);
    // Both managers are dropped and built again, but the store belongs to the fixture and stays,
    // so the flag must come back from there.
    MineStart::appEnd();
    MineStart::appStart();
    EXPECT_FALSE(MineDataManager::getInstance()->getShowTutorial());
}

} // namespace
