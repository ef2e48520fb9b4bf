// Archive format: filled in by the archive work.
