#pragma once
// A Chromium-family Bookmarks file for the tests of its reader and of its profiles' files.

namespace interchange_test {

// As Chromium writes it: checksum, roots with their own names, ids, dates and GUIDs.
inline constexpr const char* kChromiumBookmarks = R"json({
   "checksum": "0f3a6a4a1c9e1b8a1b3f3f5a3a2c1d4e",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13350000000000000", "guid": "00000000-0000-4000-a000-000000000001",
            "id": "5", "meta_info": { "power_bookmark_meta": "" },
            "name": "Chromium", "type": "url", "url": "https://www.chromium.org/"
         }, {
            "children": [ {
               "children": [ {
                  "id": "9", "name": "Deepest", "type": "url", "url": "https://deep.example/"
               } ],
               "id": "8", "name": "Reviews", "type": "folder"
            }, {
               "id": "7", "name": "", "type": "url", "url": "https://tracker.example/?q=a&b=\u00e9"
            }, {
               "id": "10", "name": "Tool", "type": "url", "url": "javascript:alert(1)"
            } ],
            "date_added": "13350000000000000", "id": "6", "name": "Work", "type": "folder"
         } ],
         "date_added": "13350000000000000", "id": "1", "name": "Bookmarks bar", "type": "folder"
      },
      "other": {
         "children": [ {
            "children": [ ], "id": "12", "name": "Nothing here", "type": "folder"
         }, {
            "id": "11", "name": "Другое", "type": "url", "url": "https://ru.example/"
         } ],
         "id": "2", "name": "Other bookmarks", "type": "folder"
      },
      "synced": {
         "children": [ { "id": "13", "name": "Phone", "type": "url", "url": "https://m.example/" } ],
         "id": "3", "name": "", "type": "folder"
      }
   },
   "version": 1
})json";

}  // namespace interchange_test
