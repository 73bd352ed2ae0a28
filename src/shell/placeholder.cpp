// Placeholder until the first sources arrive.
