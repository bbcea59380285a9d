// JavaScript the program links with (--js-library).
mergeInto(LibraryManager.library, {
  // The tab's title is the page's own ("Numbrook"), not the title the program gives its
  // window.
  emscripten_set_window_title: function (title) {},
});
