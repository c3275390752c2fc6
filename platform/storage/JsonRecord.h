// JsonRecord: a record's members and its JSON field table made from one list, so that each
// field is named once (the JSON member is named like the field):
//
//     #define SCORE_FIELDS(FIELD) FIELD(bool, present, false) FIELD(int, hits, 0)
//     struct Score {
//         ENGINE_JSON_RECORD(SCORE_FIELDS)
//     };
//
// (one FIELD a line, continued with backslashes, in a real record)
// declares `bool present = false; int hits = 0;` and the JsonFields template that
// JsonWriter and JsonReader go through ("present", then "hits"). A record that adds to its
// table (a field written only) declares ENGINE_JSON_MEMBERS and writes its own JsonFields around
// ENGINE_JSON_FIELDS. The initialiser may hold commas; the type may not (use an alias).
#pragma once

#define ENGINE_JSON_MEMBER(type, name, ...) type name = __VA_ARGS__;
#define ENGINE_JSON_FIELD(type, name, ...) json.Field(#name, name);
#define ENGINE_JSON_MEMBERS(FIELDS) FIELDS(ENGINE_JSON_MEMBER)
#define ENGINE_JSON_FIELDS(FIELDS) FIELDS(ENGINE_JSON_FIELD)
#define ENGINE_JSON_RECORD(FIELDS)                                                                           \
    ENGINE_JSON_MEMBERS(FIELDS)                                                                              \
    template <class Json>                                                                                    \
    void JsonFields(Json& json) {                                                                            \
        ENGINE_JSON_FIELDS(FIELDS)                                                                           \
    }
