#pragma once
// The errors the spreadsheet reader hands to its caller: a failed authorization, a request the service or
// the network refused, an answer that is not what the protocol promises, and a title no spreadsheet has.
#include <stdexcept>
#include <string>

namespace OrbKit::GoogleAPI {

// Authorization, network and protocol failures. The text never holds a token or the client secret.
class GoogleApiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GDocHelper::GetSpreadsheet found no spreadsheet with the title: the lookup of the first entry of an empty
// list, hence an out-of-range error.
class SpreadsheetNotFoundError : public std::out_of_range {
public:
    explicit SpreadsheetNotFoundError(const std::string& title)
        : std::out_of_range("no spreadsheet is titled \"" + title + "\"") {}
};

}  // namespace OrbKit::GoogleAPI
