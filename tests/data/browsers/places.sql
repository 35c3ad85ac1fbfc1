-- A Firefox profile's places.sqlite: the tables bookmarks live in, as Firefox makes them.
PRAGMA journal_mode = WAL;
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,
  origin_id INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
CREATE UNIQUE INDEX moz_places_url_hashindex ON moz_places (url_hash, url);
INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
  (1, 2, 0, 0, '', 'root________'),
  (2, 2, 1, 0, 'menu', 'menu________'),
  (3, 2, 1, 1, 'toolbar', 'toolbar_____'),
  (4, 2, 1, 2, 'tags', 'tags________'),
  (5, 2, 1, 3, 'unfiled', 'unfiled_____'),
  (6, 2, 1, 4, 'mobile', 'mobile______');
INSERT INTO moz_places (id, url, title, guid) VALUES
  (1, 'https://www.mozilla.org/firefox/central/', NULL, 'p1'),
  (2, 'https://news.example.com/', NULL, 'p2'),
  (3, 'https://news.example.org/', NULL, 'p3'),
  (4, 'place:type=6&sort=14', NULL, 'p4'),
  (5, 'https://c.example/', NULL, 'p5');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (20, 1, 1, 2, 0, 'Getting Started', 'b20'),
  (21, 1, 4, 2, 1, 'Recent Tags', 'b21'),
  (10, 2, NULL, 3, 0, 'News', 'f10'),
  (22, 1, 2, 10, 0, 'Daily', 'b22'),
  (23, 1, 3, 10, 1, 'Daily', 'b23'),
  (11, 2, NULL, 5, 0, 'C:\Projects', 'f11'),
  (24, 1, 5, 11, 0, 'C drive', 'b24');
