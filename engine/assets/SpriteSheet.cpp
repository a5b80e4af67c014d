/*
 * Parses a sprite-sheet plist into plain values without touching a texture. SpriteSheet::parse
 * finds the frames and metadata dictionaries, picks a reader by format number and runs it on each
 * frame entry. The readers map their format's keys onto the same fields through small converters,
 * which turn a missing value into zero or false. So the whole sheet is rejected only for XML that
 * does not load, a missing frames dictionary or a format without a reader.
 */
#include "engine/assets/SpriteSheet.h"

#include "engine/base/Numbers.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace eng {

namespace {

// Plist dictionaries hold <key> elements each followed by their value element.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key)
{
    // For <key>rotated</key><true/> this returns the <true/> node. The first matching key wins. A
    // null dict has no children and gives a null node, so lookups can be chained without checks.
    for (pugi::xml_node child = dict.child("key"); child; child = child.next_sibling("key"))
        if (std::strcmp(child.text().get(), key) == 0)
            return child.next_sibling();
    return {};
}

template <class Visit>
void forEachEntry(pugi::xml_node dict, Visit visit)
{
    // A last key with no element after it is skipped.
    for (pugi::xml_node child = dict.child("key"); child; child = child.next_sibling("key"))
        if (pugi::xml_node value = child.next_sibling())
            visit(child.text().get(), value);
}

// "{{x,y},{w,h}}", "{x,y}": every number in order.
std::vector<float> numbersIn(const char* text)
{
    std::vector<float> numbers;
    while (text && *text) {
        // Braces, commas and blanks are all separators, so nesting is ignored: "{{2,3},{40,50}}"
        // gives 2, 3, 40, 50.
        if (std::strchr("{}, \t\n", *text)) {
            ++text;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(text, &end);
        // Nothing was consumed, so going on would loop forever; the numbers read so far are kept.
        if (end == text)
            break;
        numbers.push_back(value);
        text = end;
    }
    return numbers;
}

float numberOf(pugi::xml_node value)
{
    return value ? value.text().as_float() : 0.0f;
}

bool boolOf(pugi::xml_node value)
{
    // A plist boolean is an empty element, so the value lies in its name and not in its text.
    return value && std::strcmp(value.name(), "true") == 0;
}

Rect rectOf(pugi::xml_node value)
{
    const std::vector<float> n = numbersIn(value.text().get());
    // With fewer than four numbers the whole rect is default, not partly filled.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

Vec2 pointOf(pugi::xml_node value)
{
    const std::vector<float> n = numbersIn(value.text().get());
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size sizeOf(pugi::xml_node value)
{
    const Vec2 p = pointOf(value);
    return { p.x, p.y };
}

void readFormat0(pugi::xml_node d, SpriteSheetFrame& frame)
{
    frame.rect = Rect(numberOf(dictValue(d, "x")), numberOf(dictValue(d, "y")), numberOf(dictValue(d, "width")),
        numberOf(dictValue(d, "height")));
    frame.offset = Vec2(numberOf(dictValue(d, "offsetX")), numberOf(dictValue(d, "offsetY")));
    // The sign is dropped, so an original width of -48 counts as 48.
    frame.originalSize = Size(std::fabs(numberOf(dictValue(d, "originalWidth"))),
        std::fabs(numberOf(dictValue(d, "originalHeight"))));
}

void readFormat2(pugi::xml_node d, SpriteSheetFrame& frame)
{
    frame.rect = rectOf(dictValue(d, "frame"));
    frame.offset = pointOf(dictValue(d, "offset"));
    frame.rotated = boolOf(dictValue(d, "rotated"));
    frame.originalSize = sizeOf(dictValue(d, "sourceSize"));
}

void readFormat3(pugi::xml_node d, SpriteSheetFrame& frame)
{
    const Size size = sizeOf(dictValue(d, "spriteSize"));
    const Rect textureRect = rectOf(dictValue(d, "textureRect"));
    // The origin comes from textureRect but the size from spriteSize, with textureRect's size used
    // only when spriteSize is empty.
    frame.rect = Rect(textureRect.origin, size.isEmpty() ? textureRect.size : size);
    frame.offset = pointOf(dictValue(d, "spriteOffset"));
    frame.rotated = boolOf(dictValue(d, "textureRotated"));
    frame.originalSize = sizeOf(dictValue(d, "spriteSourceSize"));
    for (pugi::xml_node alias = dictValue(d, "aliases").child("string"); alias; alias = alias.next_sibling("string"))
        frame.aliases.emplace_back(alias.text().get());
}

using FrameReader = void (*)(pugi::xml_node, SpriteSheetFrame&);

// Formats 1 and 2 share their keys (format 1 has no "rotated", read as false).
const std::map<int, FrameReader> kReaders { { 0, readFormat0 }, { 1, readFormat2 }, { 2, readFormat2 },
    { 3, readFormat3 } };

} // namespace

std::optional<SpriteSheet> SpriteSheet::parse(const std::string& xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return std::nullopt;
    const pugi::xml_node root = document.child("plist").child("dict");
    const pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0)
        return std::nullopt;
    const pugi::xml_node metadata = dictValue(root, "metadata");

    SpriteSheet sheet;
    // Missing metadata or a missing format reads as 0 and selects readFormat0. A number that does
    // not convert becomes -1, which has no reader.
    sheet.format = truncatedInt(numberOf(dictValue(metadata, "format"))).value_or(-1);
    const auto reader = kReaders.find(sheet.format);
    if (reader == kReaders.end())
        return std::nullopt;
    // The first key with non-empty text wins; if neither has any, the name stays empty and the
    // caller must choose one.
    for (const char* key : { "realTextureFileName", "textureFileName" }) {
        if (pugi::xml_node name = dictValue(metadata, key); name && *name.text().get()) {
            sheet.textureFileName = name.text().get();
            break;
        }
    }
    forEachEntry(frames, [&](const char* name, pugi::xml_node value) {
        SpriteSheetFrame frame;
        frame.name = name;
        reader->second(value, frame);
        // Without a usable original size the frame counts as untrimmed, so sprites still get a
        // content size.
        if (frame.originalSize.isEmpty())
            frame.originalSize = frame.rect.size;
        sheet.frames.push_back(std::move(frame));
    });
    return sheet;
}

} // namespace eng
