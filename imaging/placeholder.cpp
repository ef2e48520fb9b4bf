// Imaging: filled in by the imaging work.
