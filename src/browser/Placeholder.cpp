// The browser features live here.
