// The headless front end (filled in below).
