// Links a whole layer and what it depends on; never run.
int main() {
    return 0;
}
