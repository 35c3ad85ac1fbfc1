// PLACEHOLDER: the script runner
