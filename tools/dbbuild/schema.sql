-- The schema of orvane.sqlite. The app opens the file read-only, so every
-- index its queries need is created here.

CREATE TABLE collections (
  id                 INTEGER PRIMARY KEY,
  slug               TEXT NOT NULL,
  title_ar           TEXT NOT NULL,
  author_ar          TEXT NOT NULL,
  author_death_hijri INTEGER,
  has_full_isnad     INTEGER NOT NULL,
  hadith_count       INTEGER NOT NULL,
  book_count         INTEGER NOT NULL
);

CREATE TABLE books (
  id                  INTEGER PRIMARY KEY,
  collection_id       INTEGER NOT NULL,
  book_number         INTEGER NOT NULL,
  title_ar            TEXT NOT NULL,
  hadith_count        INTEGER NOT NULL,
  first_hadith_number TEXT,
  last_hadith_number  TEXT
);
CREATE INDEX idx_books_collection ON books(collection_id, book_number);

CREATE TABLE hadiths (
  id                     INTEGER PRIMARY KEY,
  collection_id          INTEGER NOT NULL,
  book_id                INTEGER NOT NULL,
  hadith_number          TEXT NOT NULL,
  hadith_order           INTEGER NOT NULL,
  sanad_ar               TEXT NOT NULL,
  matn_ar                TEXT NOT NULL,
  has_tashkil            INTEGER NOT NULL,
  primary_companion_id   INTEGER,
  source_citation_ar     TEXT,
  linked_sahih_hadith_id INTEGER
);
CREATE INDEX idx_hadiths_book_order ON hadiths(book_id, hadith_order);
CREATE INDEX idx_hadiths_collection_number ON hadiths(collection_id, hadith_number);
CREATE INDEX idx_hadiths_collection_order ON hadiths(collection_id, hadith_order);

-- Every number a hadith's label carries, in lookup-key form ("273" and
-- "272" for "272, 273"; "8" and "8a" for "8 a"), so that a number finds its
-- hadith when the label names more than one.
CREATE TABLE hadith_number_aliases (
  collection_id INTEGER NOT NULL,
  alias         TEXT NOT NULL,
  hadith_order  INTEGER NOT NULL,
  hadith_id     INTEGER NOT NULL,
  PRIMARY KEY (collection_id, alias, hadith_order)
) WITHOUT ROWID;

CREATE TABLE narrators (
  id                   INTEGER PRIMARY KEY,
  external_id          TEXT NOT NULL,
  name_ar              TEXT NOT NULL,
  display_name_ar      TEXT NOT NULL,
  shuhra_ar            TEXT,
  kunya_ar             TEXT,
  nasab_ar             TEXT,
  laqab_ar             TEXT,
  tabaqa_ar            TEXT,
  tabaqa_rank          INTEGER,
  birth_hijri          TEXT,
  death_hijri          TEXT,
  death_hijri_num      INTEGER,
  city_ar              TEXT,
  grade_ar             TEXT,
  grade_tier           TEXT NOT NULL,
  bio_ar               TEXT,
  hadith_count_total   INTEGER NOT NULL,
  hadith_count_bukhari INTEGER NOT NULL,
  hadith_count_muslim  INTEGER NOT NULL,
  hadith_count_riyad   INTEGER NOT NULL
);
CREATE INDEX idx_narrators_count ON narrators(hadith_count_total DESC, id);
CREATE INDEX idx_narrators_tier_count ON narrators(grade_tier, hadith_count_total DESC, id);
-- The app keeps these columns of every narrator in memory, read at start-up:
-- the index holds them without the biographies around them.
CREATE INDEX idx_narrators_summary ON narrators(id, display_name_ar, tabaqa_ar, death_hijri, grade_tier);

CREATE TABLE narrator_hadiths (
  narrator_id   INTEGER NOT NULL,
  hadith_id     INTEGER NOT NULL,
  collection_id INTEGER NOT NULL,
  role          TEXT,
  PRIMARY KEY (narrator_id, hadith_id)
) WITHOUT ROWID;
CREATE INDEX idx_narrator_hadiths_collection ON narrator_hadiths(narrator_id, collection_id);

CREATE TABLE isnad_edges (
  teacher_id       INTEGER NOT NULL,
  student_id       INTEGER NOT NULL,
  occurrence_count INTEGER NOT NULL,
  PRIMARY KEY (teacher_id, student_id)
) WITHOUT ROWID;
CREATE INDEX idx_isnad_edges_student ON isnad_edges(student_id, teacher_id);

CREATE TABLE hadith_isnad_trees (
  hadith_id   INTEGER PRIMARY KEY,
  node_count  INTEGER NOT NULL,
  chain_count INTEGER NOT NULL,
  max_depth   INTEGER NOT NULL,
  tree_json   TEXT NOT NULL
);
-- The app reads every id at start-up: the index holds them without the
-- tree documents, which a scan of the table would read too.
CREATE INDEX idx_hadith_isnad_trees_ids ON hadith_isnad_trees(hadith_id);

CREATE TABLE dictionaries (
  id                 INTEGER PRIMARY KEY,
  slug               TEXT NOT NULL,
  title_ar           TEXT NOT NULL,
  author_ar          TEXT NOT NULL,
  author_death_hijri INTEGER,
  description_ar     TEXT NOT NULL,
  entry_count        INTEGER NOT NULL
);

CREATE TABLE dictionary_entries (
  id            INTEGER PRIMARY KEY,
  dictionary_id INTEGER NOT NULL,
  letter_ar     TEXT NOT NULL,
  headword_ar   TEXT NOT NULL,
  root_ar       TEXT,
  definition_ar TEXT NOT NULL,
  entry_order   INTEGER NOT NULL
);
CREATE INDEX idx_dictionary_entries_letter ON dictionary_entries(letter_ar, dictionary_id, entry_order);
CREATE INDEX idx_dictionary_entries_dictionary ON dictionary_entries(dictionary_id, letter_ar, entry_order);

-- Full-text tables hold text in the app's normalised form, split on spaces.
-- Contentless: the app never reads their columns, only MATCH, bm25 and rowid.
-- Every search ends in a prefix term as the user types; the 2- and 3-letter
-- prefix indexes answer those without merging every matching word's list.
CREATE VIRTUAL TABLE hadiths_fts USING fts5(matn, sanad, content='', tokenize='unicode61 remove_diacritics 0', prefix='2 3');
CREATE VIRTUAL TABLE narrators_fts USING fts5(display_name, name, shuhra, kunya, laqab, content='', tokenize='unicode61 remove_diacritics 0', prefix='2 3');
CREATE VIRTUAL TABLE dictionary_fts USING fts5(headword, root, definition, content='', tokenize='unicode61 remove_diacritics 0', prefix='2 3');
