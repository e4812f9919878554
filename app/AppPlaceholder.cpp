// The application library; its parts arrive with the shell.
