/*
 * Turns each slot into a key text through slotKey, then reads or writes the shared key-value store
 * under that key. Getters fall back on a default when the key is empty, and setters go through
 * writeAndFlush, which then skips both the write and the flush. The object holds no values of its
 * own, so deleting and recreating it loses nothing that was stored.
 */
#include "game/core/MINESaveManage.h"

#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"

MINESaveManage* MINESaveManage::_currInstance = nullptr;

namespace {

eng::KeyValueStore& store() { return eng::Services::store(); }

// The slot's key, or "" (logged) for a value outside the slot table.
std::string slotKey(MINE_SAVE_ID id)
{
    std::string key = MINESaveMapping::getSaveKey(id);
    if (key.empty())
        eng::log("save slot %d does not exist", static_cast<int>(id));
    return key;
}

// Write is a callable that takes the key and makes one typed store call, so the key check and the
// flush are the same for every setter. Five setters in a row mean five flushes.
template <class Write>
void writeAndFlush(MINE_SAVE_ID id, Write write)
{
    const std::string key = slotKey(id);
    if (key.empty())
        return;
    write(key);
    store().flush();
}

} // namespace

void MINESaveManage::createInstance()
{
    // A repeated call keeps the existing object, so pointers already handed out stay valid.
    if (!_currInstance)
        _currInstance = new MINESaveManage();
}

MINESaveManage* MINESaveManage::getInstance()
{
    createInstance();
    return _currInstance;
}

void MINESaveManage::deleteInstance()
{
    if (_currInstance) {
        _currInstance->release();
        // Cleared so that a later getInstance builds a new object instead of returning the
        // released one.
        _currInstance = nullptr;
    }
}

int MINESaveManage::getIntSave(MINE_SAVE_ID id, int defaultValue)
{
    const std::string key = slotKey(id);
    return key.empty() ? defaultValue : store().getInt(key, defaultValue);
}

void MINESaveManage::setIntSave(MINE_SAVE_ID id, int value)
{
    writeAndFlush(id, [value](const std::string& key) { store().setInt(key, value); });
}

float MINESaveManage::getFloatSave(MINE_SAVE_ID id, float defaultValue)
{
    const std::string key = slotKey(id);
    return key.empty() ? defaultValue : store().getFloat(key, defaultValue);
}

void MINESaveManage::setFloatSave(MINE_SAVE_ID id, float value)
{
    writeAndFlush(id, [value](const std::string& key) { store().setFloat(key, value); });
}

double MINESaveManage::getDoubleSave(MINE_SAVE_ID id, double defaultValue)
{
    const std::string key = slotKey(id);
    return key.empty() ? defaultValue : store().getDouble(key, defaultValue);
}

void MINESaveManage::setDoubleSave(MINE_SAVE_ID id, double value)
{
    writeAndFlush(id, [value](const std::string& key) { store().setDouble(key, value); });
}

bool MINESaveManage::getBoolSave(MINE_SAVE_ID id, bool defaultValue)
{
    const std::string key = slotKey(id);
    return key.empty() ? defaultValue : store().getBool(key, defaultValue);
}

void MINESaveManage::setBoolSave(MINE_SAVE_ID id, bool value)
{
    writeAndFlush(id, [value](const std::string& key) { store().setBool(key, value); });
}

std::string MINESaveManage::getStringSave(MINE_SAVE_ID id)
{
    const std::string key = slotKey(id);
    return key.empty() ? std::string() : store().getString(key, "");
}

void MINESaveManage::setStringSave(MINE_SAVE_ID id, const char* value)
{
    // Null is stored as an empty text, because a std::string must not be built from a null
    // pointer. The lambda below can hold the text by reference, since writeAndFlush calls it
    // before returning.
    const std::string text = value ? value : "";
    writeAndFlush(id, [&text](const std::string& key) { store().setString(key, text); });
}
