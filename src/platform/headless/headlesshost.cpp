// PLACEHOLDER: the headless host
