#pragma once

class AppSettings;
class OrvaneDatabase;
class PageScaffold;

// The page of saved hadiths, in corpus order, rebuilt on every change of the
// settings: a card disappears as soon as its bookmark is removed. The home
// shell's bookmarks button pushes it. Its list is the child named
// "bookmarksList", its empty text the child named "bookmarksEmpty".
PageScaffold* createBookmarksScreen(OrvaneDatabase& database, AppSettings& settings);
