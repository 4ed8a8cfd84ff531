// The host settings (filled in below).
