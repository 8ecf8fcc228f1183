// Penwatch: the outside hook library's stand-in. Only its presence in the program folder matters so far; the
// functions the program calls are added here when the hooks are built.
