#pragma once

#include <span>
#include <string>

// The outbound addresses of the information screens, and the texts that show
// them, as link settings supplied with the build. Tags repeat from screen to
// screen, so each screen keeps its own table of tag to setting name. A cell
// whose label is an address shows the same setting it opens, so it always opens
// what it shows; a missing setting shows nothing and opens nothing.
class InfoLinks {
public:
    InfoLinks() = delete;

    struct Link {
        int tag;
        const char* setting;
    };

    // The setting's value, "" when the build supplies none.
    static std::string text(const char* setting);
    // The setting's value between the two texts; "" when the build supplies
    // none, so that a missing setting leaves no sentence with a hole in it.
    static std::string text(const char* setting, const std::string& before, const std::string& after);
    // The value of the tag's setting in the table, "" when there is none.
    static std::string text(std::span<const Link> links, int tag);
    // Opens the address of the tag's setting; false when the tag is not in the
    // table or the build supplies no address for it.
    static bool open(std::span<const Link> links, int tag);
    // Whether the tag is one of the table's links.
    static bool contains(std::span<const Link> links, int tag);

    // Shown by the credits and the reward information; a name, not an address.
    static constexpr const char* kCompanyName = "company_name";
};
