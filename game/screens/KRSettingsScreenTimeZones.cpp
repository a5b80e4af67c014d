/*
 * Holds the table of time zones and runs the drop-down that picks one. The table is copied into
 * timeZoneMap, keyed by label, and both the field's text and the list's rows are read from that
 * map, so setupTimeZoneData has to run before either is built. toggleDropDown opens the list or
 * closes it again. A chosen row is traced back to its zone id through its label text, and the id
 * is sent to the server; the field's own text is not changed here.
 */
#include "game/screens/KRSettingsScreen.h"

#include "game/screens/ScreenCommon.h"

#include "game/core/KRGameState.h"

#include "engine/base/Log.h"
#include "engine/scene/EaseElasticOut.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <utility>

namespace {

// Label and zone id. The map orders them by the label's bytes, which is also the
// order of the list's rows from the bottom up.
constexpr std::pair<const char*, const char*> kTimeZones[] {
    { "(GMT+00:00) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London", "Etc/Greenwich" },
    { "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "Europe/Amsterdam" },
    { "(GMT+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius", "Europe/Helsinki" },
    { "(GMT+03:00) Moscow, St. Petersburg, Volgograd", "Europe/Moscow" },
    { "(GMT+03:30) Tehran", "Asia/Tehran" },
    { "(GMT+04:00) Yerevan", "Asia/Yerevan" },
    { "(GMT+04:30) Kabul", "Asia/Kabul" },
    { "(GMT+05:00) Islamabad, Karachi, Tashkent", "Asia/Karachi" },
    { "(GMT+05:00) Yekaterinburg", "Asia/Yekaterinburg" },
    { "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi", "Asia/Calcutta" },
    { "(GMT+05:45) Kathmandu", "Asia/Katmandu" },
    { "(GMT+06:00) Astana, Dhaka", "Asia/Dhaka" },
    { "(GMT+06:30) Yangon (Rangoon)", "Asia/Rangoon" },
    { "(GMT+07:00) Bangkok, Hanoi, Jakarta", "Asia/Bangkok" },
    { "(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "Asia/Hong_Kong" },
    { "(GMT+09:00) Seoul", "Asia/Seoul" },
    { "(GMT+09:30) Adelaide", "Australia/Adelaide" },
    { "(GMT+10:00) Canberra, Melbourne, Sydney", "Australia/Canberra" },
    { "(GMT+11:00) Magadan, Solomon Is., New Caledonia", "Asia/Magadan" },
    { "(GMT+12:00) Auckland, Wellington", "Pacific/Auckland" },
    { "(GMT+13:00) Nuku'alofa", "Pacific/Tongatapu" },
    { "(GMT-01:00) Azores", "Atlantic/Azores" },
    { "(GMT-02:00) Mid-Atlantic", "America/Noronha" },
    { "(GMT-03:00) Buenos Aires, Georgetown", "America/Argentina/Buenos_Aires" },
    { "(GMT-04:00) Atlantic Time (Canada)", "Canada/Atlantic" },
    { "(GMT-05:00) Bogota, Lima, Quito, Rio Branco", "America/Bogota" },
    { "(GMT-05:00) Eastern Time (US & Canada)", "US/Eastern" },
    { "(GMT-06:00) Central America", "America/Managua" },
    { "(GMT-06:00) Central Time (US & Canada)", "US/Central" },
    { "(GMT-07:00) Arizona", "US/Arizona" },
    { "(GMT-08:00) Pacific Time (US & Canada)", "America/Los_Angeles" },
    { "(GMT-09:00) Alaska", "US/Alaska" },
    { "(GMT-10:00) Hawaii", "Pacific/Honolulu" },
    { "(GMT-11:00) Midway Island, Samoa", "Pacific/Midway" },
    { "(GMT-12:00) International Date Line West", "Etc/GMT+12" },
};

constexpr const char* kListImage = "timeZonesBG.png";
constexpr const char* kRowImage = "Time_Bg.png";
constexpr const char* kRowFont = "arial.fnt";
constexpr int kRowFontSize = 40;
// The view shows 0.9 of the list's height, so about 6.4 rows of 0.14 are visible at once.
constexpr float kRowHeight = 0.14f; // of the list's height
constexpr float kListWidth = 0.7f;  // of the panel's width
constexpr float kListOpen = 0.5f;   // seconds of each of the two opening steps
// Factor on the vertical scale at the end of the first opening step; the width is not stretched.
constexpr float kListStretch = 1.1f;
constexpr float kListPeriod = 0.3f;
constexpr float kArrowOpen = 90;
constexpr int kFieldFontSize = 45;

} // namespace

void KRSettingsScreen::setupTimeZoneData()
{
    // emplace keeps an entry that is already there, so a second call changes nothing. For the same
    // reason each label in the table must be unique, while an offset may repeat, as GMT+05:00
    // does.
    for (const auto& [label, zone] : kTimeZones)
        timeZoneMap.emplace(label, zone);
}

std::string KRSettingsScreen::findKeyUsingValue(const std::map<std::string, std::string>& map, const std::string& zone)
{
    std::string result = kNoTimeZone;
    bool found = false;
    // The map is keyed by label, so finding a zone id takes a walk over the entries. The ids are
    // compared as exact text: "Asia/Calcutta" gives the Chennai, Kolkata label, but "Asia/Kolkata"
    // is not in the table and gives kNoTimeZone. The loop does not stop at a match, so if two
    // labels shared an id the later one in label order would win.
    for (const auto& [label, id] : map) {
        if (id != zone)
            continue;
        eng::log("result %s", label.c_str());
        result = label;
        found = true;
    }
    if (!found)
        eng::log("NOT FOUND");
    return result;
}

void KRSettingsScreen::addTimeZoneField()
{
    // The panel must already hold the field. Without it the label and the arrow stay null, which
    // is why the functions below test the arrow before turning it.
    eng::Node* field = panel->getChildByTag(SETTINGS_TIME_ZONE_FIELD);
    if (!field)
        return;
    timeZoneLabel = createTTFLabelWithoutBoundry(findKeyUsingValue(timeZoneMap, KRGameState::getTimeZone()),
                                                 ScreenCommon::at(field, 0.05f, 0.5f), { 0, 0.5f }, field,
                                                 eng::Color3B::WHITE, ScreenCommon::kFont, kFieldFontSize,
                                                 SETTINGS_TIME_ZONE_LABEL);
    // The text starts at 0.05 of the field and may take 0.8 of its width, so it ends at 0.85,
    // short of the arrow's centre at 0.9.
    timeZoneLabel->setWidth(0.8f * field->getContentSize().width);
    timeZoneLabel->setHorizontalAlignment(eng::TextHAlignment::Left);
    dropDownArrow = createSprite("Dropdown.png", -1, ScreenCommon::at(field, 0.9f, 0.5f), field, 0);
    dropDownArrow->setRotation(0);
}

void KRSettingsScreen::toggleDropDown()
{
    // Whether the list is open is read from the panel's children and not from a separate flag, so
    // the tag must stay unique among them.
    if (panel->getChildByTag(SETTINGS_TIME_ZONE_LIST)) {
        closeDropDown();
        return;
    }
    if (dropDownArrow)
        dropDownArrow->setRotation(kArrowOpen);
    createDropDownscrollView();
}

void KRSettingsScreen::closeDropDown()
{
    if (dropDownArrow)
        dropDownArrow->setRotation(0);
    // The pointer is only compared with the panel's child, not followed, until the two match. A
    // list that has already left the panel is therefore never touched through a stale pointer.
    if (dropDown && panel->getChildByTag(SETTINGS_TIME_ZONE_LIST) == dropDown)
        dropDown->removeFromParent();
    // The panel owned the list, so the pointer must not outlive the removal.
    dropDown = nullptr;
}

void KRSettingsScreen::createDropDownscrollView()
{
    dropDown = createSprite(kListImage, SETTINGS_TIME_ZONE_LIST, ScreenCommon::at(panel, 0.5f, 0.45f), panel, 0);
    // With the anchor at the top centre the list hangs down from 0.45 of the panel's height, and
    // the opening stretch moves its lower edge while the top stays put.
    dropDown->setAnchorPoint({ 0.5f, 1.0f });
    // This is the size before scaling. Everything inside is laid out in these units and follows
    // the scale set on the whole list at the end.
    const eng::Size size = dropDown->getContentSize();
    const float row = kRowHeight * size.height;
    // The list takes every touch on it, so that none reaches the panel's buttons under its edges.
    eng::Button* blocker = createButton(kListImage, ScreenCommon::at(dropDown, 0.5f, 0.5f), 0);
    // The blocker is invisible, not hidden, because a hidden button would take no touches. Its
    // order of -1 keeps it behind the rows.
    blocker->setOpacity(0);
    dropDown->addChild(blocker, -1);

    eng::ScrollView* scroll = eng::ScrollView::create();
    scroll->setPosition(0.05f * size.width, 0.05f * size.height);
    scroll->setContentSize({ 0.9f * size.width, 0.9f * size.height });
    scroll->setSwallowTouches(false);
    scroll->setDirection(eng::ScrollView::Direction::VERTICAL);
    // The inner height grows with the number of zones: in a list 1000 high a row is 140, and the
    // 35 zones need 4900 inside a view of 900.
    scroll->setInnerContainerSize({ size.width, row * static_cast<float>(timeZoneMap.size()) });
    scroll->setBounceEnabled(true);
    scroll->setTag(SETTINGS_TIME_ZONE_SCROLL);
    dropDown->addChild(scroll);

    float index = 0;
    // Rows are stacked from the bottom, each centred half a row above its lower edge: with rows of
    // 140 the first sits at 70 and the last of 35 at 4830. '+' sorts before '-', so GMT+00:00 is
    // at the bottom and GMT-12:00 at the top.
    for (const auto& [label, zone] : timeZoneMap) {
        eng::Button* button = createButton(kRowImage, SETTINGS_TIME_ZONE_ROW,
                                           { 0.5f * scroll->getContentSize().width, (index + 0.5f) * row }, scroll,
                                           callback(), 1.0f);
        // All rows share one tag, so this text is what tells them apart. chooseTimeZone looks it
        // up in the map, and it must stay the unaltered key.
        eng::Label* text = createBMFLabel(label, ScreenCommon::at(button, 0.03f, 0.5f), { 0, 0.5f },
                                          eng::Color3B::BLACK, kRowFont, kRowFontSize, SETTINGS_TIME_ZONE_ROW_LABEL);
        text->setWidth(0.94f * button->getContentSize().width);
        text->setHorizontalAlignment(eng::TextHAlignment::Left);
        button->addChild(text);
        ++index;
    }

    const float scale = ScreenCommon::widthScale(dropDown, kListWidth, panel->getContentSize().width, kListImage);
    dropDown->setScale(scale);
    // Only the height moves: at a scale of 0.8 the steps aim for 0.88 and then 0.8 again, one
    // second in all. The second step ends on the plain scale, so the list is left undistorted.
    dropDown->runAction(eng::EaseElasticOut::create(
        eng::Sequence::create({ eng::ScaleTo::create(kListOpen, scale, kListStretch * scale),
                                eng::ScaleTo::create(kListOpen, scale, scale) }),
        kListPeriod));
}

void KRSettingsScreen::chooseTimeZone(eng::Node* row)
{
    closeDropDown();
    auto* text = row ? row->getChildByTag<eng::Label>(SETTINGS_TIME_ZONE_ROW_LABEL) : nullptr;
    if (!text)
        return;
    const std::string label = text->getString();
    eng::log("Selected timeZone %s", label.c_str());
    // The label leads back to its zone id, for example from "(GMT+04:30) Kabul" to "Asia/Kabul". A
    // row without a label, or with a text that is no key, ends the choice with nothing sent.
    const auto found = timeZoneMap.find(label);
    if (found == timeZoneMap.end())
        return;
    eng::log("FINDING USING KEY %s", found->second.c_str());
    sendUserUpdate(timeZoneBody(found->second));
}
