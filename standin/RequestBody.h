#pragma once

#include <picojson.h>

#include <optional>
#include <string>

namespace standin {

// A request's JSON body. The game sends many numbers as texts ("index":"517"),
// so a number is read from either.
class RequestBody {
public:
    // nullopt unless the text is one JSON object; an empty text is an empty object.
    static std::optional<RequestBody> parse(const std::string& text);

    bool has(const std::string& key) const { return m_object.count(key) > 0; }
    std::optional<std::string> text(const std::string& key) const;
    std::optional<double> number(const std::string& key) const;
    // A whole number in [low, high].
    std::optional<long long> whole(const std::string& key, long long low, long long high) const;
    std::optional<bool> flag(const std::string& key) const;
    const picojson::value* member(const std::string& key) const;

private:
    explicit RequestBody(picojson::object object) : m_object(std::move(object)) { }

    picojson::object m_object;
};

} // namespace standin
