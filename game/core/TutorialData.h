#pragma once

#include <string>
#include <utility>

// One page of the town's tutorial; three empty texts mean there is no such page.
struct TutorialData {
    TutorialData(std::string message, std::string image, std::string title)
        : message(std::move(message))
        , image(std::move(image))
        , title(std::move(title))
    {
    }

    std::string message;
    std::string image;
    std::string title;
};
