// dtbl32: empty stand-in of the table-control library until the real one is built.
