// PLACEHOLDER: the Qt host
