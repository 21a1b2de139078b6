#pragma once

#include <nlohmann/json.hpp>

#include "data/models.h"

// Each record as one JSON object whose keys are the record's field names, in
// the record's order; an absent optional value is null.

nlohmann::ordered_json toJson(const HadithRecord& record);
nlohmann::ordered_json toJson(const NarratorRecord& record);
nlohmann::ordered_json toJson(const IsnadTree& record);
nlohmann::ordered_json toJson(const DictionaryEntry& record);
nlohmann::ordered_json toJson(const DictionaryLetterCount& record);
